// A host's handlers that end or change the component from inside: every place that calls one
// (OnChange after each kind of change, the image's own mouse handlers behind the hooks), each with
// what a host may do there. Under the sanitizers nothing freed may be touched afterwards; what is
// left must go on working and show the right picture.
#include "TestKit.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

enum THandler { hNone, hOnChange, hDown, hMove, hUp };

class HostHandler : public SettingsReset {
public:
  void SetUp() override {
    SettingsReset::SetUp();
    image = MakeImage(200, 120);
    // The image's own handlers, there before the component hooks it.
    image->SetOnMouseDown(TMouseEvent([this](TObject*, TMouseButton, TShiftState, int, int) {
      ++own;
      if (armed == hDown) Act();
    }));
    image->SetOnMouseMove(TMouseMoveEvent([this](TObject*, TShiftState, int, int) {
      ++own;
      if (armed == hMove) Act();
    }));
    image->SetOnMouseUp(TMouseEvent([this](TObject*, TMouseButton, TShiftState, int, int) {
      ++own;
      if (armed == hUp) Act();
    }));
    c = std::make_unique<TTestScribolant>(nullptr);
    c->SetLabelXY(&label);
    c->SetShapeTool(SpSelecting);
    c->SetAComponent(image.get());
    AddCaption(*c, "Alpha", Point(10, 10), Point(70, 26), MakeFont(-14, clYellow));
    TMyText* b = AddCaption(*c, "Beta", Point(100, 60), Point(150, 76), MakeFont(-11, clBlue));
    b->Selected = true;
    c->CurrentShape = b;
    c->RedrawAll();
    c->SetOnChange(TNotifyEvent([this](TObject*) {
      if (armed == hOnChange) Act();
    }));
  }

  // Mouse events as the image dispatches them: through a copy of its present handler.
  void Down(int x, int y) {
    if (const TMouseEvent h = image ? image->OnMouseDown() : TMouseEvent()) {
      h(image.get(), mbLeft, {ssLeft}, x, y);
    }
  }
  void Move(int x, int y) {
    if (const TMouseMoveEvent h = image ? image->OnMouseMove() : TMouseMoveEvent()) {
      h(image.get(), {ssLeft}, x, y);
    }
  }
  void Up(int x, int y) {
    if (const TMouseEvent h = image ? image->OnMouseUp() : TMouseEvent()) {
      h(image.get(), mbLeft, {}, x, y);
    }
  }
  // The host's action runs once, at the first call of the armed handler.
  void Act() {
    armed = hNone;
    if (auto a = std::exchange(action, nullptr)) a(*this);
  }

  std::unique_ptr<TImage> image;
  TLabel label{nullptr};
  std::unique_ptr<TTestScribolant> c;
  int own = 0; // calls of the image's own handlers
  THandler armed = hNone;
  std::function<void(HostHandler&)> action;
};

struct TPlace {
  const char* name;
  THandler handler;
  std::function<void(HostHandler&)> prepare, fire;
};
struct TAction {
  const char* name;
  std::function<void(HostHandler&)> act;
};

void Nothing(HostHandler&) {}

const std::vector<TPlace> Places = {
    {"PlacingRelease", hOnChange,
     [](HostHandler& h) {
       h.c->SetShapeTool(SpText);
       h.Down(30, 90);
       h.Move(60, 100);
     },
     [](HostHandler& h) { h.Up(60, 100); }},
    {"DragRelease", hOnChange,
     [](HostHandler& h) {
       h.Down(20, 15);
       h.Move(30, 25);
     },
     [](HostHandler& h) { h.Up(35, 30); }},
    {"DeleteSelected", hOnChange, Nothing, [](HostHandler& h) { h.c->DeleteSelected(); }},
    {"DeleteShape", hOnChange, Nothing, [](HostHandler& h) { h.c->DeleteShape(0); }},
    {"SetShapeText", hOnChange, Nothing, [](HostHandler& h) { h.c->SetShapeText(0, "Other"); }},
    {"SetSelectedText", hOnChange, Nothing, [](HostHandler& h) { h.c->SetSelectedText("B2"); }},
    {"Undo", hOnChange, [](HostHandler& h) { h.c->MoveSelected(1, 0); },
     [](HostHandler& h) { h.c->Undo(); }},
    {"Redo", hOnChange,
     [](HostHandler& h) {
       h.c->MoveSelected(1, 0);
       h.c->Undo();
     },
     [](HostHandler& h) { h.c->Redo(); }},
    {"MoveSelected", hOnChange, Nothing, [](HostHandler& h) { h.c->MoveSelected(3, 4); }},
    {"AppendShape", hOnChange, Nothing,
     [](HostHandler& h) {
       AddCaption(*h.c, "Gamma", Point(40, 80), Point(90, 96), MakeFont(-13, clWhite));
     }},
    {"ImagesOwnDown", hDown, Nothing, [](HostHandler& h) { h.Down(20, 15); }},
    {"ImagesOwnMove", hMove, [](HostHandler& h) { h.Down(20, 15); },
     [](HostHandler& h) { h.Move(30, 25); }},
    {"ImagesOwnUpAfterADrag", hUp,
     [](HostHandler& h) {
       h.Down(20, 15);
       h.Move(30, 25);
     },
     [](HostHandler& h) { h.Up(35, 30); }},
    {"ImagesOwnUpAfterPlacing", hUp,
     [](HostHandler& h) {
       h.c->SetShapeTool(SpText);
       h.Down(30, 90);
     },
     [](HostHandler& h) { h.Up(30, 90); }},
};

const std::vector<TAction> Actions = {
    {"DestroyTheComponent", [](HostHandler& h) { h.c.reset(); }},
    {"Detach", [](HostHandler& h) { h.c->SetAComponent(nullptr); }},
    {"DestroyTheImage", [](HostHandler& h) { h.image.reset(); }},
    {"DestroyTheImageThenTheComponent",
     [](HostHandler& h) {
       h.image.reset();
       h.c.reset();
     }},
    {"Undo", [](HostHandler& h) { h.c->Undo(); }},
    {"ClearTheText",
     [](HostHandler& h) {
       h.c->SetText("");
       for (int i = 0; i < h.c->ShapeCount(); ++i)
         h.c->SetShapeText(i, "");
     }},
    {"DeleteEveryCaption",
     [](HostHandler& h) {
       while (h.c->DeleteShape(0)) {
       }
     }},
};

class HostHandlers : public HostHandler,
                     public testing::WithParamInterface<std::tuple<TPlace, TAction>> {};

TEST_P(HostHandlers, LeaveNothingFreedTouchedAndTheRestWorking) {
  const auto& [place, act] = GetParam();
  place.prepare(*this);
  action = act.act;
  armed = place.handler;
  const int ownBefore = own;
  place.fire(*this);
  ASSERT_EQ(action, nullptr) << "the handler ran";
  EXPECT_LE(own - ownBefore, 1) << "the image's own handler hears the event at most once";

  if (c) {
    // Whatever the handler did, the component is in one piece: one selected caption at most,
    // the current one, no press left running after a release or an operation, and a repaint shows
    // exactly its captions.
    if (place.handler != hDown && place.handler != hMove) {
      EXPECT_EQ(c->PressState, 0) << "no press left running";
    }
    const int selected = c->SelectedIndex();
    if (selected >= 0) {
      EXPECT_EQ(c->GetShape(selected), c->CurrentShape);
    }
    c->RedrawAll();
    if (image && c->AComponent() == image.get()) {
      EXPECT_TRUE(SameImage(PictureOf(image.get()), RefScene(c->GetTImage()->Pixels(), *c)));
    }
  }
  if (image) {
    // The image goes on: a click reaches its own handler once per event, through the component
    // if it is still there.
    const int ownNow = own;
    if (c) c->SetShapeTool(SpSelecting);
    Down(190, 110);
    Move(191, 111);
    Up(191, 111);
    EXPECT_EQ(own - ownNow, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(PlacesAndActions, HostHandlers,
                         testing::Combine(testing::ValuesIn(Places), testing::ValuesIn(Actions)),
                         [](const testing::TestParamInfo<std::tuple<TPlace, TAction>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// Two components on one image, one hooked in front of the other: the OnChange of one destroys the
// other at a placing release. The event still reaches the image's own handler, once.
class TwoComponents : public HostHandler, public testing::WithParamInterface<bool> {};

TEST_P(TwoComponents, OneDestroysTheOtherAtARelease) {
  const bool frontActs = GetParam();
  c->SetShapeTool(SpText);
  auto front = std::make_unique<TTestScribolant>(nullptr);
  front->SetShapeTool(SpText);
  front->SetAComponent(image.get()); // hooked in front of c
  TTestScribolant* acting = frontActs ? front.get() : c.get();
  acting->SetOnChange(TNotifyEvent([this, &front, frontActs](TObject*) {
    if (frontActs)
      c.reset();
    else
      front.reset();
  }));
  Down(30, 90);
  const int ownBefore = own;
  Up(30, 90);
  EXPECT_EQ(own - ownBefore, 1);
  TTestScribolant* left = frontActs ? front.get() : c.get();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->ShapeCount(), frontActs ? 1 : 3) << "the one left placed its caption";
  Down(150, 20);
  Up(150, 20);
  EXPECT_EQ(own - ownBefore, 3) << "and goes on passing events on";
  front.reset();
}

INSTANTIATE_TEST_SUITE_P(FrontOrBehind, TwoComponents, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "TheFrontOneActs" : "TheOneBehindActs");
                         });

} // namespace
