#pragma once
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include <Scribolant/Application.h>

#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>
#include <memory>

// The program's three windows, created as the program creates them, with the main window shown
// and active. Each test gets new windows.
class DemoWindows : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A left click in the middle of the control, through the toolkit.
  static void Click(TControl* control);
  // Press at `from`, two moves, release at `to`, in the picture's pixels.
  static void DragOnPicture(QPoint from, QPoint to);
  // Chooses the text tool and places a caption with its top-left corner at `at`.
  static void PlaceCaption(QPoint at);
  // Chooses the select tool and presses and releases on `at`.
  static void PickAt(QPoint at);
  // A key pressed and released on the widget with the keyboard focus.
  static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

  // The image control's picture as it is now, and the picture stored with the program.
  static QImage Picture();
  static QImage StoredPicture();

private:
  std::unique_ptr<TApplication> FApplication;
};

// The windows with two captions placed, at (20, 30) and (60, 120), the first one picked.
class TwoCaptionsInTheWindow : public DemoWindows {
protected:
  void SetUp() override;
  TMyScribolant* c = nullptr;
};
