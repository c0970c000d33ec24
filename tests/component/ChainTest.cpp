// Several components on one image: each hook sits in front of the handler it found, so the image's
// handlers form a chain. Attaching, detaching, moving to another image and destroying, in every
// order, keep the chain whole: every event reaches each attached component and the image's own
// handler exactly once, and never a detached or destroyed component.
#include "MouseRecorder.h"
#include "TestKit.h"

#include <functional>
#include <string>
#include <vector>

namespace {
// What one component does, step by step: 'A' attach to the first image, 'B' attach to the second,
// 'D' detach, 'X' destroy (always last).
using Script = std::string;

class Scenario {
public:
  explicit Scenario(const std::vector<Script>& scripts) {
    for (int i = 0; i < 2; ++i) {
      FImages.push_back(MakeImage(16, 16));
      FRecorders[i].InstallOn(*FImages.back());
    }
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      FComponents.push_back(std::make_unique<TTestScribolant>(nullptr));
      FComponents.back()->SetShapeTool(SpText);
      FComponents.back()->SetText("x");
    }
  }

  // Runs component i's next step, then a gesture on each image, checking who heard it.
  void Step(std::size_t i, char op, const std::string& trace) {
    TTestScribolant* c = FComponents[i].get();
    switch (op) {
    case 'A':
      c->SetAComponent(FImages[0].get());
      break;
    case 'B':
      c->SetAComponent(FImages[1].get());
      break;
    case 'D':
      c->SetAComponent(nullptr);
      break;
    case 'X':
      FComponents[i].reset();
      break;
    }
    for (int k = 0; k < 2; ++k)
      Gesture(k, trace + " then a gesture on image " + std::to_string(k));
  }

  // With every component gone, the images have their own handlers back.
  void ExpectOwnHandlersBack(const std::string& trace) {
    for (int k = 0; k < 2; ++k)
      EXPECT_TRUE(FRecorders[k].IsOn(*FImages[k])) << trace << ", image " << k;
  }

private:
  void Gesture(int k, const std::string& trace) {
    TImage* image = FImages[k].get();
    std::vector<int> before;
    for (auto& c : FComponents)
      before.push_back(c ? c->ShapeCount() : 0);
    FRecorders[k].calls.clear();
    // What the image does for a press, a move and a release: call its handler of the moment.
    if (const TMouseEvent h = image->OnMouseDown()) h(image, mbLeft, {}, 5, 5);
    if (const TMouseMoveEvent h = image->OnMouseMove()) h(image, {ssLeft}, 6, 6);
    if (const TMouseEvent h = image->OnMouseUp()) h(image, mbLeft, {}, 7, 7);

    const std::vector<TMouseCall> once = {{"down", image, mbLeft, {}, 5, 5},
                                          {"move", image, std::nullopt, {ssLeft}, 6, 6},
                                          {"up", image, mbLeft, {}, 7, 7}};
    EXPECT_EQ(FRecorders[k].calls, once) << trace << ": the image's own handler, once each";
    for (std::size_t i = 0; i < FComponents.size(); ++i) {
      if (!FComponents[i]) continue;
      const bool attached = FComponents[i]->AComponent() == image;
      EXPECT_EQ(FComponents[i]->ShapeCount(), before[i] + (attached ? 1 : 0))
          << trace << ": component " << i << (attached ? " attached" : " not attached") << " here";
    }
  }

  std::vector<std::unique_ptr<TImage>> FImages;
  TMouseRecorder FRecorders[2];
  std::vector<std::unique_ptr<TTestScribolant>> FComponents;
};

// Calls `run` with every interleaving of the scripts (each script's own order kept), as a list of
// (component, step) pairs.
void Interleavings(const std::vector<Script>& scripts,
                   const std::function<void(const std::vector<std::size_t>&)>& run) {
  std::vector<std::size_t> done(scripts.size(), 0), order;
  std::size_t total = 0;
  for (const Script& s : scripts)
    total += s.size();
  std::function<void()> next = [&] {
    if (order.size() == total) return run(order);
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      if (done[i] == scripts[i].size()) continue;
      ++done[i];
      order.push_back(i);
      next();
      order.pop_back();
      --done[i];
    }
  };
  next();
}

// Every combination of one script per component, from the given scripts.
void Combinations(std::size_t components, const std::vector<Script>& scripts,
                  const std::function<void(const std::vector<Script>&)>& run) {
  std::vector<Script> chosen;
  std::function<void()> next = [&] {
    if (chosen.size() == components) return run(chosen);
    for (const Script& s : scripts) {
      chosen.push_back(s);
      next();
      chosen.pop_back();
    }
  };
  next();
}

int RunAll(std::size_t components, const std::vector<Script>& scripts) {
  int scenarios = 0;
  Combinations(components, scripts, [&](const std::vector<Script>& chosen) {
    Interleavings(chosen, [&](const std::vector<std::size_t>& order) {
      ++scenarios;
      if (testing::Test::HasFailure()) return; // the first order that fails is enough to read
      Scenario s(chosen);
      std::vector<std::size_t> at(chosen.size(), 0);
      std::string trace;
      for (std::size_t i : order) {
        const char op = chosen[i][at[i]++];
        trace += (trace.empty() ? "" : ", ") + std::string(1, op) + std::to_string(i);
        s.Step(i, op, trace);
      }
      s.ExpectOwnHandlersBack(trace);
    });
  });
  return scenarios;
}

class ChainTest : public SettingsReset {};

TEST_F(ChainTest, TwoComponentsInEveryOrderOfEveryStep) {
  // Attach again to the same image, move to the other image and back, detach and attach again.
  const int scenarios = RunAll(2, {"AX", "ADX", "AAX", "ABX", "ADAX", "ABAX", "BAX"});
  EXPECT_EQ(scenarios, 1306);
}

TEST_F(ChainTest, ThreeComponentsInEveryOrderOfAttachingDetachingAndDestroying) {
  const int scenarios = RunAll(3, {"AX", "ADX"});
  EXPECT_EQ(scenarios, 4080);
}

// One component on an image whose handler the host replaced after attaching: the component is
// nowhere in the chain, and letting go puts the image's saved handlers back, as always.
TEST_F(ChainTest, AComponentTheHostUnhookedStillGivesTheSavedHandlersBack) {
  auto image = MakeImage(16, 16);
  TMouseRecorder own, later;
  own.InstallOn(*image);
  auto c = std::make_unique<TTestScribolant>(nullptr);
  c->SetAComponent(image.get());
  later.InstallOn(*image);
  c->SetAComponent(nullptr);
  EXPECT_TRUE(own.IsOn(*image));
  c->SetAComponent(image.get());
  later.InstallOn(*image);
  c.reset();
  EXPECT_TRUE(own.IsOn(*image));
}
// The image goes first, with two components on it: each forgets it, in either order of the
// notifications, and then goes without touching it.
TEST_F(ChainTest, AnImageDestroyedUnderTwoComponents) {
  for (bool firstAttachedFirst : {true, false}) {
    auto image = MakeImage(16, 16);
    TMouseRecorder own;
    own.InstallOn(*image);
    auto a = std::make_unique<TTestScribolant>(nullptr);
    auto b = std::make_unique<TTestScribolant>(nullptr);
    (firstAttachedFirst ? a : b)->SetAComponent(image.get());
    (firstAttachedFirst ? b : a)->SetAComponent(image.get());
    image.reset();
    EXPECT_EQ(a->AComponent(), nullptr);
    EXPECT_EQ(b->AComponent(), nullptr);
    a.reset();
    b.reset();
  }
}
} // namespace
