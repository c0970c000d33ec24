// The component: its properties and settings, attachment and detachment, the hooks in front of the
// image's own handlers, the repaint, removal notifications and destruction.
#include "ErrorLog.h"
#include "MouseRecorder.h"
#include "Retirement.h"
#include "TestKit.h"
#include <Scribolant/Exceptions.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

using namespace Scribolant;

namespace {
using Call = TMouseCall;
using Recorder = TMouseRecorder;

void Show(TImage& image) {
  image.Handle()->show();
  // A fatal assertion in a helper returns from the helper alone, so the calling test carries on
  // after a failure here.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(image.Handle()));
}

// Press, two moves (one outside the control) and a release with the left button, then a right
// click: six events, those of a caption being placed.
void Gesture(TImage& image) {
  QWidget* w = image.Handle();
  QTest::mousePress(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 30));
  QTest::mouseMove(w, QPoint(50, 40));
  // The x of -5 lies left of the control. Later tests expect this move to arrive with its
  // coordinates unclamped.
  QTest::mouseMove(w, QPoint(-5, 12));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(60, 45));
  QTest::mouseClick(w, Qt::RightButton, {}, QPoint(7, 8));
}

class AttachTest : public SettingsReset {
protected:
  void SetUp() override {
    SettingsReset::SetUp();
    image = MakeImage(160, 100);
    // The recorder goes in before any component attaches, so its handlers are the ones a component
    // must save, call and give back.
    rec.InstallOn(*image);
    Show(*image);
  }
  QImage Pixels() { return PictureOf(image.get()); }
  // The deep copy keeps an expected picture independent of later changes to the component's
  // snapshot.
  QImage SnapshotPixels() { return c.GetTImage()->Pixels().copy(); }

  // The order of these members matters. They are destroyed in reverse: the component first, while
  // the image it hooks still exists, then the image, and last the recorder that the image's
  // handlers point to.
  Recorder rec;
  std::unique_ptr<TImage> image;
  TTestScribolant c{nullptr};
};

TEST_F(AttachTest, ANewComponentHasItsInitialValuesAndLeavesTheSettingsAlone) {
  // These three are shared by all components. They get values other than a new component's own
  // ones, so a constructor that wrote its defaults into them would be noticed: the shared shadow
  // stays on while fresh.Shadow() reads false.
  HotColor = clLime;
  ShadowColor = clBlue;
  ShadowOn = true;
  TTestScribolant fresh(nullptr);
  EXPECT_EQ(HotColor, clLime);
  EXPECT_EQ(ShadowColor, clBlue);
  EXPECT_TRUE(ShadowOn);

  EXPECT_EQ(fresh.Text(), "Scribolant");
  EXPECT_EQ(fresh.ShapeTool(), SpSelecting);
  EXPECT_EQ(fresh.ActionMode, amNone);
  EXPECT_EQ(fresh.ColorofDrawing(), clBlack);
  EXPECT_EQ(fresh.ColorOfShadow(), clBlack);
  EXPECT_EQ(fresh.ColorOfHot(), clGray);
  EXPECT_FALSE(fresh.Shadow());
  EXPECT_EQ(fresh.AComponent(), nullptr);
  EXPECT_EQ(fresh.LabelXY(), nullptr);
  EXPECT_EQ(fresh.ImageCanvas, nullptr);
  EXPECT_EQ(fresh.CurrentShape, nullptr);
  EXPECT_EQ(fresh.PressState, 0);
  EXPECT_EQ(fresh.ShapeCount(), 0);
  EXPECT_EQ(fresh.SelectedIndex(), -1);
  EXPECT_EQ(fresh.GetTImage()->Width(), 0);
  EXPECT_EQ(fresh.GetTImage()->Height(), 0);
  fresh.RedrawAll(); // nothing to draw on, nothing fails
  EXPECT_TRUE(fresh.DeleteSelected() == false);

  // The tool already is SpSelecting, yet the assignment must still take effect: it moves
  // ActionMode from amNone to amSelect. A setter that returned early on an equal value would break
  // this.
  fresh.SetShapeTool(SpSelecting);
  EXPECT_EQ(fresh.ActionMode, amSelect);
  fresh.SetShapeTool(SpText);
  EXPECT_EQ(fresh.ActionMode, amCreate);
  EXPECT_EQ(fresh.ShapeTool(), SpText);
}

TEST_F(AttachTest, FontAndPenAreCopiesAndColoursRepaintNothing) {
  c.SetAComponent(image.get());
  // The caption is selected by hand so that the hot colour, used for the handles, has something to
  // show in the repaints below.
  AddCaption(c, "Hot", Point(10, 10), Point(40, 25), MakeFont(-14, clWhite))->Selected = true;
  c.CurrentShape = c.Shapes[0].get();

  TFont font = MakeFont(-21, clRed, "DejaVu Serif");
  c.SetFont(&font);
  // Changing the source after the assignment tells a copy from a shared object: the component must
  // stay at -21.
  font.SetHeight(-40);
  EXPECT_EQ(c.Font()->Height(), -21);
  EXPECT_EQ(c.Font()->Name(), "DejaVu Serif");
  TPen pen;
  pen.SetWidth(3);
  pen.SetColor(clBlue);
  c.SetPen(&pen);
  pen.SetWidth(1);
  EXPECT_EQ(c.Pen()->Width(), 3);
  EXPECT_EQ(c.Pen()->Color(), clBlue);

  const QImage before = Pixels();
  c.SetColorOfHot(clYellow);
  c.SetColorOfShadow(clMaroon);
  c.SetColorofDrawing(clAqua);
  // The shared colours change at once, while the picture waits for a repaint.
  EXPECT_EQ(HotColor, clYellow);
  EXPECT_EQ(ShadowColor, clMaroon);
  EXPECT_EQ(c.ColorofDrawing(), clAqua);
  EXPECT_TRUE(SameImage(Pixels(), before)) << "colours show only at the next repaint";

  c.SetShadow(true); // repaints at once, with the new colours
  EXPECT_TRUE(ShadowOn);
  EXPECT_TRUE(SameImage(Pixels(), RefScene(SnapshotPixels(), c)));
  QImage withShadow = Pixels();
  c.SetShadow(false);
  EXPECT_TRUE(SameImage(Pixels(), RefScene(SnapshotPixels(), c)));
  // Guards the two comparisons above: if the shadow made no visible difference, they could pass
  // without testing it.
  EXPECT_FALSE(SameImage(Pixels(), withShadow));
  c.SetText("Other"); // repaints as well; captions keep their text
  EXPECT_EQ(c.Shapes[0]->Caption.str(), "Hot");
  EXPECT_TRUE(SameImage(Pixels(), RefScene(SnapshotPixels(), c)));
}

TEST_F(AttachTest, AnImageWithoutAPictureGetsABlankBitmapWhichIsTheSnapshot) {
  TImage bare(nullptr);
  // Only the bounds are set, so the bitmap that attaching creates has to take its 90 x 70 size
  // from the control.
  bare.SetBounds(0, 0, 90, 70);
  c.SetAComponent(&bare);
  ASSERT_NE(bare.Picture()->Bitmap(), nullptr);
  EXPECT_EQ(c.AComponent(), &bare);
  EXPECT_EQ(c.ImageCanvas, bare.Canvas());
  QImage white(90, 70, QImage::Format_RGB32);
  white.fill(Qt::white);
  EXPECT_TRUE(SameImage(PictureOf(&bare), white));
  EXPECT_TRUE(SameImage(SnapshotPixels(), white));
}

TEST_F(AttachTest, AttachingHooksTheImageAndTakesTheSnapshot) {
  c.SetAComponent(image.get());
  EXPECT_EQ(c.AComponent(), image.get());
  // The image's events now point to the component's hooks, and the recorder's handlers are held in
  // the three Old fields.
  EXPECT_FALSE(rec.IsOn(*image));
  EXPECT_TRUE(c.OldMouseDown == TMouseEvent(&rec, &TMouseRecorder::Down));
  EXPECT_TRUE(c.OldMouseUp == TMouseEvent(&rec, &TMouseRecorder::Up));
  EXPECT_TRUE(c.OldMouseMove == TMouseMoveEvent(&rec, &TMouseRecorder::Move));
  EXPECT_TRUE(SameImage(SnapshotPixels(), DetailedPicture(160, 100)));
  // The snapshot has the control's size even when the picture is smaller.
  image->SetBounds(0, 0, 200, 120);
  c.SetAComponent(image.get());
  EXPECT_EQ(c.GetTImage()->Width(), 200);
  EXPECT_EQ(c.GetTImage()->Height(), 120);
  // Only the 160 x 100 part that the picture covers is compared; the content of the wider margin
  // is left open.
  EXPECT_TRUE(SameImage(SnapshotPixels().copy(0, 0, 160, 100), DetailedPicture(160, 100)));
}

// A picture that is not a bitmap: a file loads as a bitmap whatever its format, but a host may give
// the image a picture of its own kind.
TEST_F(AttachTest, APictureThatIsNotABitmapLeavesTheComponentDetachedAndSaysWhy) {
  c.SetAComponent(image.get());
  // A refused image detaches the component from the earlier one, but the earlier canvas remains
  // the one it repaints. AComponent being null therefore doesn't mean that ImageCanvas is null.
  TCanvas* earlier = c.ImageCanvas;

  TImage jpegImage(nullptr);
  jpegImage.SetBounds(0, 0, 40, 30);
  Recorder own;
  own.InstallOn(jpegImage);
  const QString path = QDir::tempPath() + "/scribolant_component_attach.jpg";
  QImage jpeg(40, 30, QImage::Format_RGB32);
  jpeg.fill(Qt::darkGreen);
  ASSERT_TRUE(jpeg.save(path, "JPEG"));
  auto shownOnly = std::make_unique<TJPEGImage>();
  shownOnly->LoadFromFile(path.toStdString());
  QFile::remove(path);
  jpegImage.Picture()->SetGraphic(std::move(shownOnly));
  // Precondition of the test: with a JPEG graphic the picture has no bitmap to offer.
  ASSERT_EQ(jpegImage.Picture()->Bitmap(), nullptr);

  // With the text tool, a hook wrongly left on the refused image would place a caption at the
  // click below, and the shape count would show it.
  c.SetShapeTool(SpText);
  EXPECT_EQ(c.AttachError(), "") << "attached before";
  EXPECT_NO_THROW(c.SetAComponent(&jpegImage));
  EXPECT_EQ(c.AComponent(), nullptr);
  EXPECT_EQ(c.AttachError(), "Only a picture that is a bitmap can be drawn on");
  EXPECT_TRUE(own.IsOn(jpegImage));
  EXPECT_TRUE(rec.IsOn(*image)) << "the image attached before got its handlers back";
  EXPECT_EQ(c.ImageCanvas, earlier);
  EXPECT_TRUE(ReportedErrors().empty());

  Show(jpegImage);
  QTest::mouseClick(jpegImage.Handle(), Qt::LeftButton, {}, QPoint(10, 10));
  // A click is a press and a release, so the image's own handlers get two calls.
  EXPECT_EQ(own.calls.size(), 2u);
  EXPECT_EQ(c.ShapeCount(), 0);
  EXPECT_EQ(c.PressState, 0);
  c.SetAComponent(nullptr);
  EXPECT_EQ(c.AttachError(), "") << "each assignment answers for itself";
}

TEST_F(AttachTest, AJpegOrPngFileLoadsAsAPictureTheComponentAttachesTo) {
  for (const char* format : {"JPEG", "PNG"}) {
    SCOPED_TRACE(format);
    const QString path = QDir::tempPath() + "/scribolant_component_attach." + format;
    ASSERT_TRUE(DetailedPicture(160, 100).save(path, format));
    image->Picture()->LoadFromFile(path.toStdString());
    // The expected pixels are read back from the file, not taken from DetailedPicture, because
    // JPEG compression is lossy and changes them.
    QImage file;
    ASSERT_TRUE(file.load(path));
    QFile::remove(path);
    c.SetAComponent(image.get());
    EXPECT_EQ(c.AComponent(), image.get());
    EXPECT_EQ(c.AttachError(), "");
    EXPECT_TRUE(SameImage(SnapshotPixels(), file.convertToFormat(QImage::Format_RGB32)));
  }
}

TEST_F(AttachTest, HooksRunTheComponentFirstThenTheImagesHandlerWithTheSameArguments) {
  // What the image's handlers receive with no component in front of them.
  Gesture(*image);
  // The baseline is copied because the recorder's list is cleared before the same gesture runs
  // with the component attached.
  const std::vector<Call> alone = rec.calls;
  ASSERT_EQ(alone.size(), 6u);
  rec.calls.clear();

  TLabel label(nullptr);
  c.SetLabelXY(&label);
  c.SetShapeTool(SpText);
  c.SetAComponent(image.get());
  // At each call of the image's handler, the component has finished with the event.
  std::vector<std::string> seen;
  rec.probe = [&](const Call& call) {
    if (call.kind == "move") {
      // For the move outside the control the label must read "(-5,12)".
      EXPECT_EQ(label.Caption(), "(" + std::to_string(call.x) + "," + std::to_string(call.y) + ")");
    } else if (call.kind == "down" && call.button == mbLeft) {
      // While the button is down, the caption being placed is held in CurrentShape and isn't in
      // the shape count yet. The release adds it, hence one shape in the branch below.
      EXPECT_EQ(c.PressState, 9);
      EXPECT_NE(c.CurrentShape, nullptr);
    } else if (call.kind == "up" && call.button == mbLeft) {
      EXPECT_EQ(c.PressState, 0);
      EXPECT_EQ(c.ShapeCount(), 1);
      EXPECT_TRUE(SameImage(Pixels(), RefScene(SnapshotPixels(), c))) << "repainted before";
    }
    seen.push_back(call.kind);
  };
  Gesture(*image);
  EXPECT_EQ(rec.calls, alone);
  // Makes sure that the probe ran for all six events; its checks would otherwise pass by not being
  // reached.
  EXPECT_EQ(seen.size(), alone.size());
  EXPECT_EQ(c.ShapeCount(), 1);
  // The caption is anchored at the press, (20, 30), whatever the moves and the release at (60, 45)
  // were.
  EXPECT_EQ(c.Shapes[0]->GetPoint(0), Point(20, 30));
}

TEST_F(AttachTest, AnErrorOfTheImagesHandlerIsDropped) {
  // The recorder's handlers now fail after noting the call. Such errors are swallowed by the hook,
  // while those of the component's own logic are reported, as the test with the failing shape
  // shows.
  rec.fail = true;
  c.SetShapeTool(SpText);
  c.SetAComponent(image.get());
  Gesture(*image);
  EXPECT_EQ(rec.calls.size(), 6u);
  EXPECT_TRUE(ReportedErrors().empty());
  EXPECT_EQ(c.ShapeCount(), 1);
  EXPECT_TRUE(SameImage(Pixels(), RefScene(SnapshotPixels(), c)));
}

// A shape whose pick fails, to make the component's own logic raise an error.
class FailingShape : public TMyShape {
public:
  bool HitTest(TPoint) override { throw Exception("pick failed"); }
};

TEST_F(AttachTest, AnErrorOfTheComponentsOwnLogicIsReportedAndSkipsTheImagesHandler) {
  c.SetShapeTool(SpSelecting);
  c.SetAComponent(image.get());
  // In selecting mode a press asks the shapes whether they are hit, which makes this one throw
  // inside the component's part of the event.
  c.AppendShape(std::make_unique<FailingShape>());
  QTest::mousePress(image->Handle(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(ReportedErrors(), std::vector<std::string>{"pick failed"});
  EXPECT_TRUE(rec.calls.empty());
  // The release does no pick, so it passes through to the image's handler. The single recorded
  // call is therefore an "up", and the failed press hasn't blocked later events.
  QTest::mouseRelease(image->Handle(), Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0].kind, "up");
}

TEST_F(AttachTest, TheImagesHandlerMayDetachTheComponentDuringAnEvent) {
  c.SetShapeTool(SpText);
  c.SetAComponent(image.get());
  rec.probe = [&](const Call& call) {
    // The hook is taken off the image while it is still running, so it must not depend on being
    // attached once the handler returns. The left release detaches after the caption was added;
    // the right click then reaches the recorder directly, and its "up" detaches a second time,
    // with nothing attached.
    if (call.kind == "up") c.SetAComponent(nullptr);
  };
  Gesture(*image);
  EXPECT_EQ(c.AComponent(), nullptr);
  EXPECT_TRUE(rec.IsOn(*image));
  EXPECT_EQ(c.ShapeCount(), 1);
  EXPECT_EQ(rec.calls.size(), 6u);
}

TEST_F(AttachTest, AnImageWithoutHandlersOfItsOwnRunsOnlyTheComponent) {
  TImage plain(nullptr);
  plain.SetBounds(0, 0, 100, 60);
  Show(plain);
  c.SetShapeTool(SpText);
  c.SetAComponent(&plain);
  // With no handlers to save, the Old fields are empty, and the hooks must check for that before
  // calling on.
  EXPECT_FALSE(c.OldMouseDown);
  EXPECT_FALSE(c.OldMouseUp);
  EXPECT_FALSE(c.OldMouseMove);
  Gesture(plain);
  EXPECT_EQ(c.ShapeCount(), 1);
  EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(AttachTest, AttachingTheSameImageAgainKeepsOneLevelAndBakesTheCaptions) {
  c.SetShapeTool(SpText);
  c.SetAComponent(image.get());
  Gesture(*image);
  ASSERT_EQ(c.ShapeCount(), 1);
  const QImage withCaption = Pixels();
  ASSERT_FALSE(SameImage(withCaption, DetailedPicture(160, 100)));

  c.SetAComponent(image.get());
  // The component must take its own hooks off before saving the image's handlers. If it saved its
  // hooks as the old handlers, an event would lead back into the component.
  EXPECT_TRUE(c.OldMouseDown == TMouseEvent(&rec, &TMouseRecorder::Down));
  EXPECT_TRUE(SameImage(SnapshotPixels(), withCaption));
  rec.calls.clear();
  Gesture(*image);
  EXPECT_EQ(rec.calls.size(), 6u) << "each event reaches the image's handler once";

  // The first caption is now part of the picture: deleting it leaves it there.
  while (c.ShapeCount() > 0)
    c.DeleteShape(0);
  // With the list empty, a repaint shows just the snapshot. That was taken at the second
  // attachment, when the first caption was already painted on the image.
  EXPECT_TRUE(SameImage(Pixels(), withCaption));
}

TEST_F(AttachTest, AttachingAnotherImageMovesTheHooksAndReplacesTheSnapshot) {
  c.SetAComponent(image.get());
  TMyText* old = AddCaption(c, "Old", Point(10, 10), Point(40, 30), MakeFont(-15, clYellow));

  auto second = MakeImage(80, 50);
  Recorder secondRec;
  secondRec.InstallOn(*second);
  c.SetAComponent(second.get());
  EXPECT_TRUE(rec.IsOn(*image));
  EXPECT_FALSE(secondRec.IsOn(*second));
  EXPECT_TRUE(c.OldMouseDown == TMouseEvent(&secondRec, &TMouseRecorder::Down));
  EXPECT_EQ(c.GetTImage()->Width(), 80);
  EXPECT_EQ(c.GetTImage()->Height(), 50);
  EXPECT_TRUE(SameImage(SnapshotPixels(), DetailedPicture(80, 50)));

  // The caption made for the first image keeps drawing there.
  c.RedrawAll();
  // The caption is still in the component's list but is tied to the first image's canvas, so the
  // second image shows its snapshot alone.
  EXPECT_TRUE(SameImage(PictureOf(second.get()), DetailedPicture(80, 50)));
  QImage expected = DetailedPicture(160, 100);
  PaintText(expected, *old->Font, clYellow, 10, 10, "Old");
  // Expected on the first image: its original picture with the one caption painted over it.
  EXPECT_TRUE(SameImage(Pixels(), expected));
}

TEST_F(AttachTest, DetachingGivesTheHandlersBackAndKeepsRepaintingThePreviousCanvas) {
  c.SetShapeTool(SpText);
  c.SetAComponent(image.get());
  Gesture(*image);
  EXPECT_NO_THROW(c.SetAComponent(nullptr));
  EXPECT_EQ(c.AComponent(), nullptr);
  EXPECT_TRUE(rec.IsOn(*image));

  rec.calls.clear();
  Gesture(*image);
  EXPECT_EQ(rec.calls.size(), 6u);
  EXPECT_EQ(c.ShapeCount(), 1) << "the component no longer hears the image";

  // The white rectangle wipes the picture, so the comparison can only hold if the detached
  // component really restores its snapshot there. Pen mode and brush are set first, because they
  // are state of the canvas that earlier drawing may have changed.
  TCanvas* canvas = image->Canvas();
  canvas->Pen()->SetMode(pmCopy);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Rectangle(0, 0, 160, 100);
  c.SetShadow(true);
  EXPECT_TRUE(SameImage(Pixels(), RefScene(SnapshotPixels(), c)));
}

TEST_F(AttachTest, ANewPictureOnTheAttachedImageLeavesTheOldCanvasSafeToDrawOn) {
  c.SetShapeTool(SpText);
  c.SetAComponent(image.get());
  // Kept for the end of the test, where a caption is tied to this canvas by hand after the
  // component has moved on to the new picture's.
  TCanvas* firstCanvas = c.ImageCanvas;
  Gesture(*image);
  ASSERT_EQ(c.ShapeCount(), 1);

  // The host puts another picture in the image: the caption and the component still hold the
  // canvas of the bitmap that was there. Under AddressSanitizer, drawing on it must be no use of
  // freed memory, and it must not reach the new picture.
  auto other = std::make_unique<TBitmap>();
  other->SetSize(160, 100);
  other->Pixels().fill(Qt::darkCyan);
  const QImage otherPixels = other->Pixels().copy();
  image->Picture()->SetGraphic(std::move(other));
  c.SetShadow(true);
  c.SetText("again");
  // A caption is selected once placed, so there is one to delete. This also empties the list,
  // which is why one shape is expected after the next gesture.
  EXPECT_TRUE(c.DeleteSelected());
  EXPECT_TRUE(SameImage(PictureOf(image.get()), otherPixels));

  // Attached again, the component repaints the new picture from its new snapshot.
  c.SetAComponent(image.get());
  Gesture(*image);
  EXPECT_EQ(c.ShapeCount(), 1);
  EXPECT_TRUE(SameImage(Pixels(), RefScene(otherPixels, c)));

  // Both canvases go with the image: captions on either then draw nowhere.
  AddCaption(c, "old canvas", Point(3, 3), Point(40, 20), MakeFont(-12, clWhite))->Canvas =
      firstCanvas;
  image.reset();
  c.SetShadow(false);
  c.RedrawAll();
  EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(AttachTest, ReplacingThePictureAgainAndAgainFreesEachOldOneAndItsCaptionsDrawNowhere) {
  c.SetShapeTool(SpText);
  c.SetAComponent(image.get());
  // Measured after attaching, with a picture and a snapshot already in place, so it is the level
  // that a later round must not exceed.
  const std::size_t start = Scribolant::Internal::PixelBytesInUse();
  for (int i = 0; i < 20; ++i) {
    // A caption on the picture shown now, then the host replaces the picture: the caption and the
    // component keep the old canvas, whose pixels are gone.
    c.HandleMouseDown(mbLeft, {}, 5 + i, 5 + i);
    c.HandleMouseUp(mbLeft, {}, 5 + i, 5 + i);
    auto next = std::make_unique<TBitmap>();
    next->SetSize(160, 100);
    // The colour differs from round to round and stays in range: the last round, i = 19, uses 190
    // and 65. A drawing that went to the wrong picture would thus stand out.
    next->Pixels().fill(QColor(i * 10, 255 - i * 10, 90));
    const QImage nextPixels = next->Pixels().copy();
    image->Picture()->SetGraphic(std::move(next));
    EXPECT_LE(Scribolant::Internal::PixelBytesInUse(), start) << "the old picture went at once";

    // Every operation that draws, on canvases without pixels: the new picture is left as it is.
    c.SetShadow(i % 2 == 0);
    c.SetText("Round " + std::to_string(i));
    EXPECT_TRUE(c.SetShapeText(0, "Changed"));
    c.HandleMouseDown(mbLeft, {}, 40, 40); // an unfinished caption on the old canvas
    c.HandleMouseMove({ssLeft}, 60, 50);
    c.RedrawAll();
    EXPECT_TRUE(SameImage(Pixels(), nextPixels));
    // Finishes the caption begun above. It joins the list although its canvas has no pixels left.
    c.HandleMouseUp(mbLeft, {}, 60, 50);

    // Attached again: new captions go on the new picture.
    c.SetAComponent(image.get());
  }
  // A round places two captions, one before the picture is replaced and one after: 20 x 2 = 40.
  // Attaching again doesn't clear the list.
  EXPECT_EQ(c.ShapeCount(), 40);
  image.reset();
  c.SetShapeTool(SpSelecting);
  // Picking and dragging must work on the captions' stored positions, as the image and its
  // canvases are gone.
  c.HandleMouseDown(mbLeft, {}, 6, 6);
  c.HandleMouseMove({ssLeft}, 30, 30);
  c.HandleMouseUp(mbLeft, {}, 30, 30);
  EXPECT_TRUE(c.DeleteShape(0));
  c.RedrawAll();
  EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(AttachTest, RemovingTheLabelForgetsIt) {
  auto label = std::make_unique<TLabel>(nullptr);
  c.SetLabelXY(label.get());
  c.SetAComponent(image.get());
  QTest::mouseMove(image->Handle(), QPoint(30, 40));
  EXPECT_EQ(label->Caption(), "(30,40)");
  label.reset();
  // The component has to learn of the label's destruction by itself. The moves that follow would
  // otherwise write the position into a freed label.
  EXPECT_EQ(c.LabelXY(), nullptr);
  QTest::mouseMove(image->Handle(), QPoint(31, 41));
  c.ShowPosition(1, 2);
  EXPECT_NO_THROW(c.SetLabelXY(nullptr));
}

TEST_F(AttachTest, AfterTheImageIsDestroyedNothingDrawsUntilAttachedAgain) {
  c.SetShapeTool(SpText);
  c.SetAComponent(image.get());
  Gesture(*image);
  // A placing press left unfinished when the image goes.
  c.HandleMouseDown(mbLeft, {}, 70, 20);
  ASSERT_EQ(c.ShapeCount(), 1);
  image.reset();
  EXPECT_EQ(c.AComponent(), nullptr);

  // Every operation that draws, on objects whose canvas was the image's.
  c.SetShadow(true);
  c.SetText("After");
  c.HandleMouseMove({}, 90, 40);
  c.HandleMouseUp(mbLeft, {}, 90, 40);
  // The release completes the press made before the image was destroyed: one caption from the
  // gesture and this one.
  EXPECT_EQ(c.ShapeCount(), 2);
  c.SetShapeTool(SpSelecting);
  c.HandleMouseDown(mbLeft, {}, 25, 35);
  c.HandleMouseMove({}, 30, 40);
  c.HandleMouseUp(mbLeft, {}, 30, 40);
  EXPECT_TRUE(c.SetShapeText(0, "Changed"));
  // Whether the press at (25, 35) hit a caption depends on the captions' extents, which this test
  // doesn't fix. Renaming may fail only when nothing is selected.
  EXPECT_TRUE(c.SetSelectedText("Picked") || c.SelectedIndex() < 0);
  EXPECT_TRUE(c.DeleteShape(1));
  c.RedrawAll();

  // Attached again: the snapshot is the new picture, the old captions draw nowhere, new ones here.
  auto next = MakeImage(100, 60);
  c.SetAComponent(next.get());
  c.RedrawAll();
  EXPECT_TRUE(SameImage(PictureOf(next.get()), DetailedPicture(100, 60)));
  c.SetShapeTool(SpText);
  c.HandleMouseDown(mbLeft, {}, 5, 5);
  c.HandleMouseUp(mbLeft, {}, 5, 5);
  // One old caption was left after the deletion, and new ones are appended, so the caption just
  // placed is at index 1.
  ASSERT_EQ(c.ShapeCount(), 2);
  QImage expected = DetailedPicture(100, 60);
  const TMyShape& placed = *c.Shapes[1];
  // The shadow was switched on above. It lies one pixel right of and below the text, (6, 6) for a
  // caption at (5, 5), and is painted first so that the text covers it.
  PaintText(expected, *placed.Font, ShadowColor, 6, 6, "After");
  PaintText(expected, *placed.Font, placed.Font->Color(), 5, 5, "After");
  // The handles come last, in the shared hot colour. The old caption is absent from the expected
  // picture because its canvas went with the first image.
  NotXorHandles(expected, placed.GetPoint(0), placed.GetPoint(1), HotColor);
  EXPECT_TRUE(SameImage(PictureOf(next.get()), expected));
}

TEST_F(AttachTest, AnImageDestroyedAfterTheComponentMovedOnTakesItsCanvasAlong) {
  c.SetAComponent(image.get());
  AddCaption(c, "First", Point(10, 10), Point(40, 30), MakeFont(-15, clYellow));
  auto second = MakeImage(80, 50);
  c.SetAComponent(second.get());
  image.reset(); // not attached any more, but its canvas is still the caption's
  EXPECT_EQ(c.AComponent(), second.get());
  c.RedrawAll();
  c.SetShadow(true);
  // Both repaints must leave the second picture plain: the only caption belongs to the destroyed
  // image's canvas.
  EXPECT_TRUE(SameImage(PictureOf(second.get()), DetailedPicture(80, 50)));
}

TEST_F(AttachTest, AnOwnerDestroysImageAndComponentInEitherOrder) {
  for (bool componentFirst : {true, false}) {
    // The form owns both objects, hence the plain new without a delete. Creating them in both
    // orders varies their order in the owner, and neither may rely on the other still being there
    // when it is destroyed.
    auto form = std::make_unique<TComponent>(nullptr);
    TTestScribolant* comp = nullptr;
    TImage* img = nullptr;
    if (componentFirst) comp = new TTestScribolant(form.get());
    img = new TImage(form.get());
    img->SetBounds(0, 0, 50, 40);
    if (!componentFirst) comp = new TTestScribolant(form.get());
    comp->SetShapeTool(SpText);
    comp->SetAComponent(img);
    comp->HandleMouseDown(mbLeft, {}, 5, 5);
    comp->HandleMouseUp(mbLeft, {}, 5, 5);
    comp->HandleMouseDown(mbLeft, {}, 9, 9); // unfinished at destruction
    // There is nothing to compare afterwards; the test passes if the destruction touches no object
    // that is already gone.
    form.reset();
  }
}

TEST_F(AttachTest, DestructionGivesTheImageItsHandlersBack) {
  auto comp = std::make_unique<TTestScribolant>(nullptr);
  comp->SetShapeTool(SpText);
  comp->SetAComponent(image.get());
  Gesture(*image);
  // Leaves a caption that is not in the list yet, so destruction has to cope with a half-done
  // placement as well as give the handlers back.
  comp->HandleMouseDown(mbLeft, {}, 9, 9);
  comp.reset();
  EXPECT_TRUE(rec.IsOn(*image));
  rec.calls.clear();
  Gesture(*image);
  EXPECT_EQ(rec.calls.size(), 6u);
}

TEST_F(AttachTest, TwoComponentsShareTheDrawingSettings) {
  auto other = MakeImage(120, 80);
  TTestScribolant c2(nullptr);
  c.SetAComponent(image.get());
  c2.SetAComponent(other.get());
  TMyText* t = AddCaption(c2, "Two", Point(20, 20), Point(60, 40), MakeFont(-16, clWhite));
  t->Selected = true;
  // Selected by hand so that the handles, and with them the shared hot colour, appear in the
  // second component's picture.
  c2.CurrentShape = t;
  c2.RedrawAll();
  const QImage before = PictureOf(other.get());

  c.SetColorOfHot(clRed);
  c.SetColorOfShadow(clLime);
  EXPECT_TRUE(SameImage(PictureOf(other.get()), before));
  EXPECT_EQ(c.ColorOfHot(), clRed);
  // A component stores the value last given to it, but drawing uses the shared one. The two can
  // differ, as here: c2 reads back clGray and draws its handles in clRed.
  EXPECT_EQ(c2.ColorOfHot(), clGray) << "each component reads back its own value";
  c.SetShadow(true);
  EXPECT_FALSE(c2.Shadow());

  c2.RedrawAll();
  QImage expected = DetailedPicture(120, 80);
  // Component c2 draws a lime shadow at (21, 21), one pixel off the text at (20, 20), although its
  // own Shadow() is false.
  PaintText(expected, *t->Font, clLime, 21, 21, "Two");
  PaintText(expected, *t->Font, clWhite, 20, 20, "Two");
  NotXorHandles(expected, Point(20, 20), Point(60, 40), clRed);
  EXPECT_TRUE(SameImage(PictureOf(other.get()), expected));

  // Creating a further component must not reset the shared values that the others draw with.
  TTestScribolant c3(nullptr);
  EXPECT_EQ(HotColor, clRed);
  EXPECT_EQ(ShadowColor, clLime);
  EXPECT_TRUE(ShadowOn);
}

TEST_F(AttachTest, RedrawAllPaintsTheLowerIndexOnTop) {
  c.SetAComponent(image.get());
  const TFont big = MakeFont(-30, clYellow);
  AddCaption(c, "MMMM", Point(10, 10), Point(90, 45), big);
  // The two boxes overlap from (20, 18) to (90, 45), which is where the painting order shows.
  AddCaption(c, "WWWW", Point(20, 18), Point(100, 53), MakeFont(-30, clBlue));
  c.Shapes[0]->Selected = true;
  c.CurrentShape = c.Shapes[0].get();
  c.RedrawAll();
  // Painting runs from the highest index down to 0, so the yellow caption ends up over the blue
  // one.
  EXPECT_TRUE(SameImage(Pixels(), RefScene(DetailedPicture(160, 100), c)));

  // The other order would look different where the captions overlap.
  QImage reversed = DetailedPicture(160, 100);
  PaintText(reversed, big, clYellow, 10, 10, "MMMM");
  PaintText(reversed, *c.Shapes[1]->Font, clBlue, 20, 18, "WWWW");
  NotXorHandles(reversed, Point(10, 10), Point(90, 45), HotColor);
  EXPECT_FALSE(SameImage(Pixels(), reversed));
}
} // namespace

// A caption below the selected one covers part of a handle: the handles are drawn over every
// caption, so that the press that deselects (drawing them again) gives back every pixel.
TEST_F(AttachTest, HandlesLieOverEveryCaptionSoDeselectingRestoresEveryPixel) {
  c.SetShapeTool(SpSelecting);
  c.SetAComponent(image.get());
  const TFont font = MakeFont(-30, clYellow);
  // The size is measured, not written as constants, because it depends on the font in use.
  const int w = RefTextWidth(font, "Wg"), h = RefTextHeight(font);
  const TPoint b0 = Point(20, 20), b1 = Point(20 + w, 20 + h);
  // The upper caption starts 12 pixels left of and 14 above the lower right corner of the selected
  // one, so its text can reach the handle at that corner.
  const TPoint a0 = Point(b1.X - 12, b1.Y - 14);
  AddCaption(c, "Wg", a0, Point(a0.X + w, a0.Y + h), font);
  // Added second, this caption gets index 1 and is painted beneath the one at index 0.
  TMyShape* b = AddCaption(c, "Wg", b0, b1, MakeFont(-30, clBlue));
  b->Selected = true;
  c.CurrentShape = b;
  c.RedrawAll();
  EXPECT_TRUE(SameImage(PictureOf(image.get()), RefScene(DetailedPicture(160, 100), c)));

  // Drawn with its caption, the handle would lie under the caption at index 0.
  QImage inline_ = DetailedPicture(160, 100);
  PaintText(inline_, *b->Font, clBlue, b0.X, b0.Y, "Wg");
  NotXorHandles(inline_, b0, b1, HotColor);
  PaintText(inline_, font, clYellow, a0.X, a0.Y, "Wg");
  ASSERT_FALSE(SameImage(PictureOf(image.get()), inline_)) << "the captions must overlap a handle";

  // Meant to miss both captions, so that the press only deselects; the assertion on Selected below
  // confirms it.
  c.HandleMouseDown(mbLeft, {}, 150, 95);
  c.HandleMouseUp(mbLeft, {}, 150, 95);
  ASSERT_FALSE(b->Selected);
  // The handles are removed by drawing them again. NOT-XOR undoes itself: a byte 0x0F drawn on
  // with 0x80 becomes 0x70, and drawn on once more becomes 0x0F again. This holds only if nothing
  // was painted over the handles in between, hence captions first and handles last.
  EXPECT_TRUE(SameImage(PictureOf(image.get()), RefScene(DetailedPicture(160, 100), c)));
}
