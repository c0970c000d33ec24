// The benchmark binary: a widget application on the offscreen platform (unless one is chosen)
// that runs the groups interleaved, round by round, and writes every round's times as JSON for
// ratios.py.
//
//   scribolant_bench [--smoke] [--rounds=N] [--batch-ms=X] [--group-seconds=S] [--filter=TEXT]
//                    [--max-image-mb=M] [--cases=REGEX] [--out=FILE]
//   scribolant_bench --serve=300x225,distinct,N   (started by the bench itself, see RedrawAllAlone)
//
// --cases keeps only the cases of each group whose name matches (to profile one of them); the
// repaint groups do not build the others.
// --smoke runs one short round of a reduced set (small caption counts), to keep the code running.
#include "Cases.h"
#include "TextBlend.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPixmapCache>
#include <QRegion>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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
  SCRIBOLANT_CPU("avx512vbmi")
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
  // QRect's right() and bottom() name the last pixel inside, hence the added 1: a box at x = 10,
  // 50 wide, has right() 59 and its right corners at 60.
  const QPoint corners[4] = {box.topLeft(), box.bottomRight() + QPoint(1, 1),
                             QPoint(box.right() + 1, box.top()),
                             QPoint(box.left(), box.bottom() + 1)};
  QRegion handles;
  // Each square reaches HandleHalf pixels before its corner and HandleHalf - 1 past it. The union
  // lets one contains() test cover all four.
  for (const QPoint& c : corners)
    handles += QRect(c.x() - HandleHalf, c.y() - HandleHalf, 2 * HandleHalf, 2 * HandleHalf);
  QImage reference;
  for (TCase& c : cases) {
    if (!c.Output) continue;
    // One step must run before Output is read, so that the picture compared is one this case has
    // drawn.
    c.Step();
    const QImage& out = c.Output();
    if (reference.isNull()) { // RedrawAll comes first
      // A deep copy, so that the reference shares no pixel buffer with the case's own picture.
      reference = out.copy();
      continue;
    }
    // A pixel counts once if its red, green or blue differs; the mask drops the alpha byte.
    // Reading both images at the same (x, y) relies on the cases of a group drawing pictures of
    // one size.
    double differing = 0;
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x)
        if ((out.pixel(x, y) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF) &&
            !handles.contains(QPoint(x, y)))
          ++differing;
    // 30 differing pixels over 10 captions are reported as 3. The caller keeps captions from being
    // empty, which this division and captions[0] above both need.
    counters["differing_pixels_per_caption/" + c.Name] = differing / double(captions.size());
  }
}

// A repaint of every caption run in a process of its own (this program started again with
// --serve): the only scene of that process, as one component on its own sees it. The process is
// built when the case is, runs the operation when asked and answers the seconds it took.
TCase RedrawAllAlone(QSize picture, TTexts texts, int n) {
  struct TServer {
    pid_t Pid = -1;
    std::FILE* To = nullptr;
    std::FILE* From = nullptr;
    ~TServer() {
      if (To) std::fclose(To); // the server ends at the end of its input
      if (From) std::fclose(From);
      if (Pid > 0) waitpid(Pid, nullptr, 0);
    }
  };
  auto server = std::make_shared<TServer>();
  int down[2], up[2];
  if (pipe2(down, O_CLOEXEC) != 0 || pipe2(up, O_CLOEXEC) != 0) { // not left open in other servers
    std::perror("pipe");
    std::abort();
  }
  const std::string scene = Size(picture) + "," + Name(texts) + "," + std::to_string(n);
  server->Pid = fork();
  if (server->Pid == 0) {
    dup2(down[0], 0);
    dup2(up[1], 1);
    for (const int fd : {down[0], down[1], up[0], up[1]})
      close(fd);
    const std::string arg = "--serve=" + scene;
    execl("/proc/self/exe", "scribolant_bench", arg.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  close(down[0]);
  close(up[1]);
  server->To = fdopen(down[1], "w");
  server->From = fdopen(up[0], "r");
  TCase c{"RedrawAll/" + std::to_string(n), [] {}};
  c.Timed = [server](long iterations) {
    std::fprintf(server->To, "%ld\n", iterations);
    std::fflush(server->To);
    double seconds = 0;
    if (std::fscanf(server->From, "%lf", &seconds) != 1) {
      std::fprintf(stderr, "the repaint in a process of its own did not answer\n");
      std::abort();
    }
    return seconds;
  };
  return c;
}

// The other end of RedrawAllAlone: builds the scene, then for each number read runs the repaint
// that many times and writes the seconds per repaint.
int Serve(const std::string& scene) {
  int w = 0, h = 0, n = 0;
  char texts[16] = {};
  if (std::sscanf(scene.c_str(), "%dx%d,%15[a-z],%d", &w, &h, texts, &n) != 4) return 2;
  const TCase c =
      RedrawAll(QSize(w, h),
                Captions(n, QSize(w, h),
                         std::string(texts) == "repeated" ? TTexts::Repeated : TTexts::Distinct),
                nullptr);
  long iterations = 0;
  while (std::scanf("%ld", &iterations) == 1) {
    std::printf("%.12g\n", Time(c, std::max(1L, iterations)));
    std::fflush(stdout);
  }
  return 0;
}

std::vector<TGroup> Groups(bool smoke, double maxImageBytes, const std::string& only,
                           std::string* simd) {
  std::vector<TGroup> groups;
  const std::vector<int> counts = smoke ? std::vector<int>{0, 1, 10} : CaptionCounts();
  // Whether a case is wanted (--cases): the others are not even built.
  const auto wanted = [only](const std::string& name) {
    return only.empty() || std::regex_search(name, std::regex(only));
  };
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
               std::optional<TCase> fewer, limit;
               if (n == 100000 && wanted("RedrawAll@1000")) {
                 fewer = RedrawAll(picture, Captions(1000, picture, texts), nullptr);
                 fewer->Name = "RedrawAll@1000";
               }
               cases.push_back(RedrawAll(picture, captions, &counters,
                                         wanted("Floor_Limit") ? &limit : nullptr));
               if (fewer) cases.push_back(std::move(*fewer));
               if (limit) cases.push_back(std::move(*limit));
               if (wanted("RedrawAll_WholeCopy"))
                 cases.push_back(RedrawAllWholeCopy(picture, captions));
               if (wanted("Floor_Naive")) cases.push_back(NaiveRepaintFloor(picture, captions));
               if (wanted("Floor_Blend")) cases.push_back(BlendFloor(picture, captions, simd));
               if (wanted("Peer_Scene"))
                 cases.push_back(GraphicsScenePeer(picture, captions, false));
               if (wanted("Peer_SceneCached"))
                 cases.push_back(GraphicsScenePeer(picture, captions, true));
               if (wanted("Peer_StaticText")) cases.push_back(StaticTextPeer(picture, captions));
               if (wanted("Peer_Images"))
                 if (auto images = ImagePerCaptionPeer(picture, captions, maxImageBytes, &counters))
                   cases.push_back(std::move(*images));
               if (n >= 1 && n <= 10000) Compare(cases, captions, counters);
               return cases;
             }});
      }
    }
  }
  // The cost per caption as one component on its own sees it: each N the only scene of its
  // process, the two processes timed in turn.
  for (const QSize picture : {Small, Large}) {
    if (smoke) break;
    groups.push_back({"alone " + Size(picture) + " distinct", [picture](TCounters&) {
                        std::vector<TCase> cases;
                        for (const int n : {1000, 100000})
                          cases.push_back(RedrawAllAlone(picture, TTexts::Distinct, n));
                        return cases;
                      }});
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

// Accepts only the form name=value: "--rounds=5" yields "5", while a bare "--rounds" returns false
// and leaves value untouched.
bool Option(const std::string& arg, const char* name, std::string* value) {
  const std::string prefix = std::string(name) + "=";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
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
    } else if (Option(arg, "--serve", &value)) {
      return Serve(value);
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
  const auto groups = Groups(options.Smoke, maxImageBytes, options.Cases, &simd);
  Run(groups, options, filter, out, [&] {
    return std::map<std::string, std::string>{
        {"blend_instructions", simd},
        {"kernel_instructions",
         Scribolant::Internal::BlendInstructionsName(Scribolant::Internal::BlendInstructions())},
        {"cpu_instructions", CpuInstructions()},
        {"cpu_model", CpuModel()},
        {"mode", options.Smoke ? "smoke" : "full"}};
  });
  return 0;
}
