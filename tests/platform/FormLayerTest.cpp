// A window's canvas: the pixels kept for it cover what was drawn on the client area and nothing
// more, and go when the window is hidden, shown again or resized.
#include <Scribolant/Bitmap.h>
#include <Scribolant/Form.h>

#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>

namespace {
class FormLayerTest : public testing::Test {
protected:
  void SetUp() override {
    form.SetClientSize(600, 400);
    ShowForm();
    face = Shown();
  }
  void ShowForm() {
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Handle()));
  }
  QImage Shown() { return form.Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Width and height of the pixels kept for the canvas.
  std::pair<int, int> Layer() {
    return {form.DrawingLayer().width(), form.DrawingLayer().height()};
  }
  void Fill(int l, int t, int r, int b) {
    TCanvas* c = form.Canvas();
    c->Pen()->SetMode(pmCopy);
    c->Pen()->SetColor(clRed);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clRed);
    c->Rectangle(l, t, r, b);
  }

  TForm form{nullptr};
  QImage face; // the window with nothing drawn on it
};

TEST_F(FormLayerTest, AWindowWhoseCanvasIsNotDrawnOnKeepsNoPixels) {
  EXPECT_EQ(Layer(), std::pair(1, 1));
  form.SetClientSize(900, 700);
  QTest::qWait(10);
  EXPECT_EQ(Layer(), std::pair(1, 1));
}

TEST_F(FormLayerTest, ThePixelsCoverWhatWasDrawnAndShowIt) {
  Fill(10, 20, 50, 40);
  EXPECT_EQ(Layer(), std::pair(50, 40));
  QImage expected = face;
  for (int y = 20; y < 40; ++y)
    for (int x = 10; x < 50; ++x)
      expected.setPixel(x, y, qRgb(255, 0, 0));
  EXPECT_EQ(Shown(), expected);

  // Off the client area: nothing more is kept.
  Fill(-30, -30, -1, 300);
  Fill(700, 0, 800, 50);
  Fill(INT_MIN, INT_MIN, 0, INT_MAX);
  EXPECT_EQ(Layer(), std::pair(50, 40));

  // A copy grows it to the copy's size, keeping what was there.
  TBitmap bitmap;
  bitmap.SetSize(120, 30);
  bitmap.Pixels().fill(qRgb(0, 0, 255));
  form.Canvas()->Draw(0, 30, &bitmap);
  EXPECT_EQ(Layer(), std::pair(120, 60));
  for (int y = 30; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      expected.setPixel(x, y, qRgb(0, 0, 255));
  EXPECT_EQ(Shown(), expected);

  // A text: its box and a margin for what reaches beyond it.
  TCanvas* c = form.Canvas();
  c->Brush()->SetStyle(bsClear);
  c->TextOut(300, 100, "Hg");
  const int w = c->TextWidth("Hg"), h = c->TextHeight("Hg");
  EXPECT_GE(Layer().first, 300 + w);
  EXPECT_GE(Layer().second, 100 + h);
  EXPECT_LE(Layer().first, 300 + w + h);
  EXPECT_LE(Layer().second, 100 + 2 * h);
  EXPECT_NE(Shown().copy(300, 100, w, h), face.copy(300, 100, w, h));

  // Up to the whole client area, never beyond.
  Fill(590, 390, 5000, 5000);
  EXPECT_EQ(Layer(), std::pair(600, 400));
}

TEST_F(FormLayerTest, HidingShowingAndResizingForgetTheDrawingAndItsPixels) {
  Fill(10, 10, 200, 100);
  form.Hide();
  EXPECT_EQ(Layer(), std::pair(1, 1));
  ShowForm();
  EXPECT_EQ(Shown(), face);

  Fill(10, 10, 200, 100);
  form.SetClientSize(500, 300);
  QTest::qWait(10);
  EXPECT_EQ(Layer(), std::pair(1, 1));
  EXPECT_EQ(Shown(), face.copy(0, 0, 500, 300));
}
} // namespace
