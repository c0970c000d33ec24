// Release-to-screen: how long a user waits from letting go of the mouse (or pressing Delete) to
// the X server holding the repainted pixels. Each host (the component on an image control, a
// drawText widget, a QGraphicsView with ItemCoordinateCache) is shown on a real X display (run
// under Xvfb: scripts/bench does) and driven with XTest; a second connection, on a thread of its
// own, sends the event and then reads the pixels where the action shows (XGetImage) until they
// change. Before each timed event the drag before it is made and left to settle; after it the
// action is taken back, so every run starts from the same scene.
//
//   scribolant_latency [--runs=N] [--filter=REGEX] [--out=FILE]
//
// --filter keeps the cases whose name matches ("component 1920x1080 N=10000 placing"); the others
// are listed as not run.
#include "Host.h"
#include "XInput.h"

#include "TextBlend.h"

#include <QApplication>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

using namespace latency;
using Clock = std::chrono::steady_clock;

namespace latency {
const char* Name(TAction action) {
  switch (action) {
  case TAction::Drop:
    return "drop";
  case TAction::Placing:
    return "placing";
  case TAction::Delete:
    return "delete";
  }
  return "?";
}
} // namespace latency

namespace {
void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Runs fn on the thread of the windows and waits for it.
void OnMain(const std::function<void()>& fn) {
  QMetaObject::invokeMethod(qApp, fn, Qt::BlockingQueuedConnection);
}

// Waits until the window has painted what it was asked to and the pixels in r keep still.
void Settle(TXInput& x, unsigned long window, QRect r) {
  std::vector<char> last;
  for (int same = 0, i = 0; same < 3 && i < 400; ++i) {
    OnMain([] {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    });
    x.Sync();
    Sleep(15);
    std::vector<char> now = x.Pixels(window, r);
    same = now == last ? same + 1 : 0;
    last = std::move(now);
  }
}

// One timed action: the milliseconds from the event to the changed pixels, or -1 when nothing
// changed within two seconds.
double Measure(TXInput& x, THost& host, unsigned long window, QPoint origin, QSize picture,
               TAction action) {
  QRect first, probe;
  OnMain([&] {
    host.UseTextTool(action == TAction::Placing);
    first = host.FirstBox();
  });
  const QPoint c = first.center();
  auto to = [&](QPoint p) {
    x.Move(origin + p);
    Sleep(30);
  };
  if (action == TAction::Placing) {
    const QPoint p(picture.width() / 2 - 30, picture.height() / 2 - 12);
    to(p);
    x.Button(true);
    Sleep(30);
    to(p + QPoint(20, 10));
    to(p + QPoint(60, 25));
    probe = QRect(p, p + QPoint(60, 25)).adjusted(-1, -1, 1, 1);
  } else if (action == TAction::Drop) {
    to(c);
    x.Button(true);
    Sleep(30);
    to(c + QPoint(10, 8));
    to(c + QPoint(25, 20));
    to(c + QPoint(40, 30));
    QRect box;
    OnMain([&] { box = host.SelectedBox(); });
    if (box.isEmpty()) box = first;
    probe = box.translated(40, 30); // where the outline was drawn last
  } else {
    OnMain([&] { host.SelectFirst(); });
    probe = first.adjusted(-4, -4, 4, 4); // caption 0 and its handles, on top of the others
  }
  probe = probe.intersected(QRect(QPoint(0, 0), picture));
  Settle(x, window, probe);
  const std::vector<char> before = x.Pixels(window, probe);
  const Clock::time_point start = Clock::now();
  if (action == TAction::Delete)
    x.Key("Delete", true);
  else
    x.Button(false);
  double ms = -1;
  while (Clock::now() - start < std::chrono::seconds(2))
    if (x.Pixels(window, probe) != before) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
  if (action == TAction::Delete) x.Key("Delete", false);
  Settle(x, window, probe);
  OnMain([&] { host.Undo(); });
  Settle(x, window, probe);
  return ms;
}

std::string InstructionSets() {
  std::ifstream cpu("/proc/cpuinfo");
  std::string line, flags;
  while (std::getline(cpu, line))
    if (line.rfind("flags", 0) == 0) {
      flags = line;
      break;
    }
  std::string out;
  for (const char* set :
       {"sse2", "sse4_2", "avx", "avx2", "avx512f", "avx512bw", "avx512vl", "avx512vbmi"})
    if ((" " + flags + " ").find(std::string(" ") + set + " ") != std::string::npos)
      out += std::string(out.empty() ? "" : " ") + set;
  return out;
}

bool Option(const std::string& arg, const char* name, std::string* value) {
  const std::string prefix = std::string(name) + "=";
  if (arg.rfind(prefix, 0) != 0) return false;
  *value = arg.substr(prefix.size());
  return true;
}
} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  qputenv("QT_SCALE_FACTOR", "1");
  QApplication app(argc, argv);
  int runs = 7;
  std::string filter, out, value;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (Option(arg, "--runs", &value))
      runs = std::max(1, std::atoi(value.c_str()));
    else if (Option(arg, "--filter", &value))
      filter = value;
    else if (Option(arg, "--out", &value))
      out = value;
    else {
      std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  const QRegularExpression keep(QString::fromStdString(filter));
  std::printf(
      "Processor instruction sets: %s; blend kernel in use: %s\n", InstructionSets().c_str(),
      Scribolant::Internal::BlendInstructionsName(Scribolant::Internal::BlendInstructions()));
  std::printf("release-to-screen, ms: median of %d runs [lowest, highest]\n", runs);
  std::ostringstream json;
  json << "{\"runs\": " << runs << ", \"cases\": [";
  bool firstCase = true;
  using Make = std::unique_ptr<THost> (*)(QSize, const std::vector<bench::Caption>&);
  for (const QSize picture : {bench::Small, bench::Large}) {
    for (const int n : {10, 10000}) {
      const auto captions = bench::Captions(n, picture, bench::TTexts::Distinct);
      for (const Make make : {Make(ComponentHost), Make(DrawTextHost), Make(GraphicsViewHost)}) {
        std::unique_ptr<THost> host;
        for (const TAction action : {TAction::Drop, TAction::Placing, TAction::Delete}) {
          const std::string size =
              std::to_string(picture.width()) + "x" + std::to_string(picture.height());
          // The host's name is known once it is made; made only when a case of it runs.
          const char* hostName = make == Make(ComponentHost)  ? "component"
                                 : make == Make(DrawTextHost) ? "drawText widget"
                                                              : "QGraphicsView";
          const std::string name = std::string(hostName) + " " + size + " N=" + std::to_string(n) +
                                   " " + latency::Name(action);
          if (!keep.match(QString::fromStdString(name)).hasMatch()) {
            std::printf("%-44s not run (filtered out)\n", name.c_str());
            continue;
          }
          if (!host) {
            host = make(picture, captions);
            QWidget* w = host->Window();
            w->move(0, 0);
            w->show();
            for (int i = 0; i < 400 && !(w->windowHandle() && w->windowHandle()->isExposed());
                 ++i) {
              QCoreApplication::processEvents();
              Sleep(5);
            }
          }
          if (!host->Supports(action)) {
            std::printf("%-44s not run (the peer has no such step)\n", name.c_str());
            continue;
          }
          QWidget* w = host->Window();
          const unsigned long window = w->winId();
          const QPoint origin = w->mapToGlobal(QPoint(0, 0));
          std::vector<double> times;
          std::string error;
          QEventLoop loop;
          std::thread measurer([&] {
            try {
              TXInput x;
              x.Focus(window);
              OnMain([w] { w->activateWindow(), w->setFocus(); });
              for (int r = 0; r < runs; ++r)
                times.push_back(Measure(x, *host, window, origin, picture, action));
            } catch (const std::exception& e) {
              error = e.what();
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
          });
          loop.exec();
          measurer.join();
          if (!error.empty()) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            return 1;
          }
          std::vector<double> sorted = times;
          std::sort(sorted.begin(), sorted.end());
          const bool lost = sorted.front() < 0;
          const double median = sorted[sorted.size() / 2];
          if (lost)
            std::printf("%-44s no change seen within 2 s in a run\n", name.c_str());
          else
            std::printf("%-44s %8.2f  [%.2f, %.2f]\n", name.c_str(), median, sorted.front(),
                        sorted.back());
          std::fflush(stdout);
          json << (firstCase ? "" : ",") << "\n  {\"name\": \"" << name << "\", \"ms\": [";
          for (std::size_t i = 0; i < times.size(); ++i)
            json << (i ? ", " : "") << times[i];
          json << "]}";
          firstCase = false;
        }
      }
    }
  }
  json << "\n]}\n";
  if (!out.empty()) std::ofstream(out) << json.str();
  return 0;
}
