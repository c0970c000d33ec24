// The benchmark binary: a widget application on the offscreen platform (unless one is chosen)
// that runs the groups interleaved, round by round, and writes every round's times as JSON for
// ratios.py.
//
//   scribolant_bench [--smoke] [--rounds=N] [--batch-ms=X] [--group-seconds=S] [--filter=TEXT]
//                    [--max-image-mb=M] [--cases=REGEX] [--out=FILE]
//
// --cases keeps only the cases of each group whose name matches (to profile one of them).
// --smoke runs one short round of a reduced set (small caption counts), to keep the code running.
#include "Cases.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPixmapCache>
#include <QRegion>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

using namespace bench;

namespace {
// The vector and bit instruction sets of the processor, as the compiler's runtime sees them.
std::string CpuInstructions() {
  __builtin_cpu_init();
  std::string out;
#define SCRIBOLANT_CPU(name)                                                                       \
  if (__builtin_cpu_supports(name)) out += out.empty() ? name : " " name;
  SCRIBOLANT_CPU("sse2")
  SCRIBOLANT_CPU("sse3")
  SCRIBOLANT_CPU("ssse3")
  SCRIBOLANT_CPU("sse4.1")
  SCRIBOLANT_CPU("sse4.2")
  SCRIBOLANT_CPU("popcnt")
  SCRIBOLANT_CPU("avx")
  SCRIBOLANT_CPU("avx2")
  SCRIBOLANT_CPU("fma")
  SCRIBOLANT_CPU("bmi2")
  SCRIBOLANT_CPU("avx512f")
  SCRIBOLANT_CPU("avx512bw")
  SCRIBOLANT_CPU("avx512vl")
#undef SCRIBOLANT_CPU
  return out.empty() ? "none" : out;
}

// The processor's name, from the kernel's report.
std::string CpuModel() {
  std::FILE* f = std::fopen("/proc/cpuinfo", "r");
  if (!f) return "?";
  char line[512];
  std::string model = "?";
  while (std::fgets(line, sizeof line, f)) {
    const std::string text = line;
    if (text.rfind("model name", 0) != 0) continue;
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos) model = text.substr(colon + 2, text.size() - colon - 3);
    break;
  }
  std::fclose(f);
  return model;
}

std::string Size(QSize s) {
  return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// How far each case's picture is from RedrawAll's (which is Qt's, text for text): the pixels
// that differ, per caption, leaving out the selected caption's handles (the peers draw none).
void Compare(std::vector<TCase>& cases, const std::vector<Caption>& captions, TCounters& counters) {
  const QFontMetrics m(CaptionFont());
  const QRect box(
      captions[0].At,
      QSize(m.horizontalAdvance(QString::fromLatin1(captions[0].Text.c_str())), m.height()));
  const QPoint corners[4] = {box.topLeft(), box.bottomRight() + QPoint(1, 1),
                             QPoint(box.right() + 1, box.top()),
                             QPoint(box.left(), box.bottom() + 1)};
  QRegion handles;
  for (const QPoint& c : corners)
    handles += QRect(c.x() - HandleHalf, c.y() - HandleHalf, 2 * HandleHalf, 2 * HandleHalf);
  QImage reference;
  for (TCase& c : cases) {
    if (!c.Output) continue;
    c.Step();
    const QImage& out = c.Output();
    if (reference.isNull()) { // RedrawAll comes first
      reference = out.copy();
      continue;
    }
    double differing = 0;
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x)
        if ((out.pixel(x, y) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF) &&
            !handles.contains(QPoint(x, y)))
          ++differing;
    counters["differing_pixels_per_caption/" + c.Name] = differing / double(captions.size());
  }
}

std::vector<TGroup> Groups(bool smoke, double maxImageBytes, std::string* simd) {
  std::vector<TGroup> groups;
  const std::vector<int> counts = smoke ? std::vector<int>{0, 1, 10} : CaptionCounts();
  for (const QSize picture : {Small, Large}) {
    for (const TTexts texts : {TTexts::Distinct, TTexts::Repeated}) {
      for (const int n : counts) {
        if (smoke && picture == Large && n != 1) continue;
        groups.push_back(
            {"repaint " + Size(picture) + " " + Name(texts) + " N=" + std::to_string(n),
             [=](TCounters& counters) {
               const auto captions = Captions(n, picture, texts);
               std::vector<TCase> cases;
               // The reference for the cost per caption, built first: built after N = 100,000 it
               // would find the kept line masks taken by the larger scene.
               std::optional<TCase> fewer;
               if (n == 100000) {
                 fewer = RedrawAll(picture, Captions(1000, picture, texts), nullptr);
                 fewer->Name = "RedrawAll@1000";
               }
               cases.push_back(RedrawAll(picture, captions, &counters));
               if (fewer) cases.push_back(std::move(*fewer));
               cases.push_back(RedrawAllWholeCopy(picture, captions));
               cases.push_back(NaiveRepaintFloor(picture, captions));
               cases.push_back(BlendFloor(picture, captions, simd));
               cases.push_back(GraphicsScenePeer(picture, captions, false));
               cases.push_back(GraphicsScenePeer(picture, captions, true));
               cases.push_back(StaticTextPeer(picture, captions));
               if (auto images = ImagePerCaptionPeer(picture, captions, maxImageBytes, &counters))
                 cases.push_back(std::move(*images));
               if (n >= 1 && n <= 10000) Compare(cases, captions, counters);
               return cases;
             }});
      }
    }
  }
  groups.push_back({"memory", [smoke](TCounters& counters) {
                      const int n = smoke ? 100 : 100000;
                      counters["captions"] = n;
                      counters["heap_bytes_per_caption"] = HeapBytesPerCaption(n);
                      return std::vector<TCase>{};
                    }});
  groups.push_back({"drag", [smoke](TCounters&) {
                      const int many = smoke ? 10 : 1000;
                      return std::vector<TCase>{DragStepMove(1),          DragStepMove(many),
                                                DragStepCreate(1),        DragStepCreate(many),
                                                DragStepMoveWithLabel(1), DragStepFloor()};
                    }});
  groups.push_back({"screen", [](TCounters& counters) {
                      return std::vector<TCase>{
                          DragStepOnScreen(Small, false, &counters, "painted_small"),
                          DragStepOnScreen(Screen4K, false, &counters, "painted_4k"),
                          DragStepOnScreen(Screen4K, true, &counters, "painted_4k_whole")};
                    }});
  groups.push_back({"operations", [](TCounters&) {
                      return std::vector<TCase>{
                          PlacingRelease(10), SetSelectedText(10), DeleteFirst(10),
                          NaiveRepaintFloor(Small, Captions(10, Small, TTexts::Distinct))};
                    }});
  // A caption placed with a text never drawn before, beside the image peer making that text's
  // layer and repainting: the same texts in the same order (FreshText), the same font, neither
  // side having drawn the text before; the glyphs of the font are known to both (the scene's
  // captions were drawn).
  groups.push_back({"new text N=10", [](TCounters&) {
                      return std::vector<TCase>{PlacingReleaseNewText(10),
                                                NewLayerPeer(Small,
                                                             Captions(10, Small, TTexts::Distinct),
                                                             QPoint(60, 80))};
                    }});
  for (const QSize picture : {Small, Large})
    for (const int n : {10, 10000}) {
      if (smoke && n > 10) continue;
      groups.push_back({"release " + Size(picture) + " N=" + std::to_string(n),
                        [picture, n](TCounters&) { return Releases(picture, n); }});
    }
  for (const int n : {10, 1000, 10000}) {
    if (smoke && n > 10) continue;
    groups.push_back(
        {"one repaint N=" + std::to_string(n), [n](TCounters&) { return RepaintOnce(n); }});
  }
  groups.push_back({"undo", [smoke](TCounters&) {
                      std::vector<TCase> cases;
                      for (const int n : {10, smoke ? 100 : 100000}) {
                        cases.push_back(UndoNudgeStep(n));
                        cases.push_back(UndoDeleteStep(n));
                        cases.push_back(UndoPublic(n));
                        cases.push_back(RedrawTwice(n));
                      }
                      return cases;
                    }});
  groups.push_back({"restyle", [smoke](TCounters&) {
                      std::vector<TCase> cases;
                      for (const int n : {10, smoke ? 100 : 100000}) {
                        cases.push_back(RestyleSelected(n));
                        cases.push_back(RedrawOnce(n));
                      }
                      return cases;
                    }});
  groups.push_back({"copy", [](TCounters& counters) {
                      std::vector<TCase> cases;
                      for (const bool rows : {false, true}) {
                        cases.push_back(CopyBetweenBitmaps(rows, &counters));
                        cases.push_back(CopyAtOffset(0, rows));
                        cases.push_back(CopyAtOffset(16, rows));
                        cases.push_back(CopyBetweenQImages(rows, &counters));
                      }
                      return cases;
                    }});
  return groups;
}

bool Option(const std::string& arg, const char* name, std::string* value) {
  const std::string prefix = std::string(name) + "=";
  if (arg.rfind(prefix, 0) != 0) return false;
  *value = arg.substr(prefix.size());
  return true;
}
} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TOptions options;
  std::string filter, out, value;
  double maxImageBytes = 1e9;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--smoke") {
      options.Smoke = true;
    } else if (Option(arg, "--rounds", &value)) {
      options.Rounds = std::max(1, std::atoi(value.c_str()));
    } else if (Option(arg, "--batch-ms", &value)) {
      options.BatchSeconds = std::atof(value.c_str()) / 1000;
    } else if (Option(arg, "--group-seconds", &value)) {
      options.GroupSeconds = std::atof(value.c_str());
    } else if (Option(arg, "--filter", &value)) {
      filter = value;
    } else if (Option(arg, "--cases", &value)) {
      options.Cases = value;
    } else if (Option(arg, "--max-image-mb", &value)) {
      maxImageBytes = std::atof(value.c_str()) * 1e6;
    } else if (Option(arg, "--out", &value)) {
      out = value;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  // Room for the cached scene's item pixmaps (10,000 captions take about 500 MB).
  QPixmapCache::setCacheLimit(1024 * 1024); // in KB
  std::string simd = "none";
  const auto groups = Groups(options.Smoke, maxImageBytes, &simd);
  Run(groups, options, filter, out, [&] {
    return std::map<std::string, std::string>{{"blend_instructions", simd},
                                              {"cpu_instructions", CpuInstructions()},
                                              {"cpu_model", CpuModel()},
                                              {"mode", options.Smoke ? "smoke" : "full"}};
  });
  return 0;
}
