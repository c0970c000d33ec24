/*
 * Turns random numbers into interaction steps and turns steps into readable lines. Next draws from
 * weighted bands to choose a kind of step, asks Aim for a point and AnyText for a string where the
 * kind needs them, and returns the steps without carrying them out. The generator carries two
 * things from call to call, the random engine and the last mouse point, so adding, dropping or
 * reordering a draw changes what a seed produces from there on. TestFont lets a step name a font
 * by a small index, which Describe expands again.
 */
#include "Steps.h"

#include "InteractionModel.h"

#include <cstdio>

using namespace Scribolant;

namespace {
const char* ButtonName(int b) {
  return b == 0 ? "left" : b == 1 ? "right" : "middle";
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  // Unsigned, so that a byte such as 0xE9 compares above 0x7F and prints as \xE9; as a negative
  // char it would be widened to more than two hex digits.
  for (unsigned char ch : s) {
    if (ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\') {
      out += char(ch);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", ch);
      out += buf;
    }
  }
  return out + "\"";
}

std::string At(const TStep& s) {
  return "(" + std::to_string(s.X) + "," + std::to_string(s.Y) + ")";
}

std::string Hex(int c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%06X", unsigned(c));
  return buf;
}
} // namespace

std::string Describe(const TStep& s) {
  switch (s.Kind) {
  case TStepKind::Press:
    return std::string("press ") + ButtonName(s.A) + " " + At(s);
  case TStepKind::DoubleClick:
    return std::string("double-click press ") + ButtonName(s.A) + " " + At(s);
  case TStepKind::Move:
    return "move " + At(s);
  case TStepKind::Release:
    return std::string("release ") + ButtonName(s.A) + " " + At(s);
  case TStepKind::Tool:
    return s.A ? "ShapeTool := SpText" : "ShapeTool := SpSelecting";
  case TStepKind::Text:
    return "Text := " + Quoted(s.S);
  case TStepKind::Font: {
    const TFont f = TestFont(s.A);
    return "Font := " + f.Name() + " height " + std::to_string(f.Height()) +
           (f.Style().Contains(fsBold) ? " bold" : "") +
           (f.Style().Contains(fsItalic) ? " italic" : "") + " colour " + Hex(f.Color());
  }
  case TStepKind::PenWidth:
    return "Pen width := " + std::to_string(s.A);
  case TStepKind::Shadow:
    return s.A ? "Shadow := true" : "Shadow := false";
  case TStepKind::HotColor:
    return "ColorOfHot := " + Hex(s.A);
  case TStepKind::ShadowColor:
    return "ColorOfShadow := " + Hex(s.A);
  case TStepKind::DeleteShape:
    return "DeleteShape(" + std::to_string(s.A) + ")";
  case TStepKind::DeleteSelected:
    return "DeleteSelected()";
  case TStepKind::SetSelectedText:
    return "SetSelectedText(" + Quoted(s.S) + ")";
  case TStepKind::SetShapeText:
    return "SetShapeText(" + std::to_string(s.A) + ", " + Quoted(s.S) + ")";
  case TStepKind::ReadTexts:
    return "read every caption's text";
  case TStepKind::Reattach:
    return "AComponent := the same image";
  case TStepKind::Undo:
    return "Undo() x" + std::to_string(s.A);
  case TStepKind::Redo:
    return "Redo() x" + std::to_string(s.A);
  case TStepKind::Nudge:
    return "MoveSelected(" + std::to_string(s.X) + ", " + std::to_string(s.Y) + ")";
  case TStepKind::Cancel:
    return "CancelPress()";
  // A holds the shape's index, or -2 for the selection, so the font's index travels in X. The font
  // is worded by describing a temporary Font step and cutting off its first 8 characters, the
  // length of "Font := "; a change to that prefix needs a change here.
  case TStepKind::Restyle: {
    TStep font;
    font.Kind = TStepKind::Font;
    font.A = s.X;
    return (s.A == -2 ? std::string("SetSelectedFont(")
                      : "SetShapeFont(" + std::to_string(s.A) + ", ") +
           Describe(font).substr(8) + ")";
  }
  case TStepKind::SelectStep:
    return s.A ? "SelectNext()" : "SelectPrevious()";
  case TStepKind::PlaceAt:
    return "PlaceAt" + At(s);
  case TStepKind::Edit:
    return "EditSelected(), " + Quoted(s.S) + (s.A ? ", Escape" : ", Enter");
  }
  return "?";
}

TFont TestFont(int index) {
  struct Row {
    const char* name;
    int height;
    TFontStyles style;
    TColor color;
  };
  static const Row rows[TestFontCount] = {
      {DefaultFontName, -11, {}, clBlack},
      {"DejaVu Sans", -16, {}, clYellow},
      {"DejaVu Serif", -13, {fsBold}, clWhite},
      {"DejaVu Sans Mono", -12, {}, clRed},
      {"DejaVu Sans", -27, {fsItalic}, clNavy},
      {"DejaVu Serif", -8, {}, RGBColor(0x33, 0x66, 0x99)},
      {DefaultFontName, 20, {fsBold, fsItalic}, clLime},
      {"DejaVu Sans", -19, {fsUnderline}, clFuchsia},
  };
  // Wraps any index into the table, negative ones too: -1 % 8 is -1, plus 8 is 7, the last row; 9
  // gives row 1.
  const Row& r = rows[((index % TestFontCount) + TestFontCount) % TestFontCount];
  TFont f;
  f.SetName(r.name);
  f.SetHeight(r.height);
  f.SetStyle(r.style);
  f.SetColor(r.color);
  return f;
}

// A band whose condition fails falls through to the later ones: with no captions and no current
// shape, every r below 60 ends in the far-outside band.
TPoint TStepGenerator::Aim(const TInteractionModel& m) {
  const int r = Below(100);
  const int count = int(m.Shapes.size());
  if (r < 40 && count > 0) { // on a caption's body
    const TRect b = m.BoxOf(Below(count));
    // Right and Bottom are exclusive, hence the - 1. An empty box has to skip the draw, since
    // Between(Left, Left - 1) would call Below(0), a division by zero. x is drawn in a statement
    // of its own because C++ leaves the order of evaluating a call's arguments open.
    const int x = b.Width() > 0 ? Between(b.Left, b.Right - 1) : b.Left;
    return Point(x, b.Height() > 0 ? Between(b.Top, b.Bottom - 1) : b.Top);
  }
  if (r < 52 && m.Current && m.Current->Points.size() == 2) { // on or beside a handle
    const TPoint p0 = m.Current->Points[0], p1 = m.Current->Points[1];
    const TPoint corners[4] = {p0, Point(p1.X, p0.Y), p1, Point(p0.X, p1.Y)};
    const TPoint c = corners[Below(4)];
    const int dx = Between(-5, 4);
    return Point(c.X + dx, c.Y + Between(-5, 4));
  }
  if (r < 60) { // far outside too
    const int x = Between(-400, 700);
    return Point(x, Between(-400, 600));
  }
  if (r < 65) { // on the picture's edges
    // The picture is 300 pixels wide, so these are the columns just outside and just inside each
    // side edge; the y range likewise runs a little past rows 0 to 224.
    const int xs[] = {-1, 0, 299, 300};
    const int x = xs[Below(4)];
    return Point(x, Between(-2, 226));
  }
  const int x = Between(0, 299);
  return Point(x, Between(0, 224));
}

std::string TStepGenerator::AnyText() {
  static const char* const texts[] = {
      "",
      "A",
      "Hi",
      "Scribolant",
      "caf\xE9 cr\xE8me",
      "WWWWWWWWWW",
      "a b  c   ",
      "12345678901234567890123456789012345678901234567890123456789", // 59 characters
      "fi ffl AV To",
      "\xA4\xDF\xBD",
      "line\tbreak\nhere"};
  return texts[Below(int(std::size(texts)))];
}

namespace {
TStep Op(TStepKind kind, int a = 0, std::string s = {}) {
  return TStep{kind, a, 0, 0, std::move(s)};
}
} // namespace

std::vector<TStep> TStepGenerator::Next(const TInteractionModel& m, Qt::MouseButtons held) {
  const int count = int(m.Shapes.size());
  if (Below(100) < 8) { // the history, nudges and cancels
    // Both h and times are drawn before the kind is known, so every step of this branch uses up
    // the draw for times, even one that ignores it.
    const int h = Below(100);
    // Mostly one step back or forth, sometimes a long way.
    const int times = Below(8) ? 1 : Between(2, 40);
    if (h < 25) return {TStep{TStepKind::Undo, times, 0, 0, {}}};
    if (h < 40) return {TStep{TStepKind::Redo, times, 0, 0, {}}};
    if (h < 60) {
      static const int steps[] = {-10, -1, 0, 1, 10};
      return {TStep{TStepKind::Nudge, 0, steps[Below(5)], steps[Below(5)], {}}};
    }
    if (h < 67) return {TStep{TStepKind::Cancel, 0, 0, 0, {}}};
    if (h < 77)
      return {TStep{
          TStepKind::Restyle, Below(3) ? -2 : Between(-1, count), Below(TestFontCount), 0, {}}};
    if (h < 85) return {TStep{TStepKind::SelectStep, Below(2), 0, 0, {}}};
    if (h < 91) {
      // The point is not stored in FLast, so a following drag goes on from the last mouse event.
      const TPoint p = Aim(m);
      return {TStep{TStepKind::PlaceAt, 0, p.X, p.Y, {}}};
    }
    // What a one-line editor holds: no line breaks or tabs.
    std::string text = AnyText();
    // "line\tbreak\nhere" becomes "linebreakhere".
    std::erase_if(text, [](char ch) { return ch == '\t' || ch == '\n'; });
    return {TStep{TStepKind::Edit, Below(4) ? 0 : 1, 0, 0, text}};
  }
  const int r = Below(1000);
  auto mouse = [&](TStepKind kind, int button, TPoint p) {
    // Remembered for the short moves and the releases that start from the last mouse point.
    FLast = p;
    return TStep{kind, button, p.X, p.Y, {}};
  };
  auto anyButton = [&] {
    const int b = Below(10);
    return b < 7 ? 0 : b < 9 ? 1 : 2;
  };
  if (r < 340) { // a move: mostly a short step of a drag
    TPoint p = FLast;
    // With a button down, four moves in five stay within 15 pixels of the last point on each axis.
    // Nothing clamps them, so a drag can wander off the picture.
    if (held != Qt::NoButton && Below(10) < 8) {
      const int dx = Between(-15, 15);
      p = Point(p.X + dx, p.Y + Between(-15, 15));
    } else
      p = Aim(m);
    return {mouse(TStepKind::Move, 0, p)};
  }
  if (r < 500) {
    // The button is chosen without regard to held, so a press can come while the same or another
    // button is down.
    const int button = anyButton();
    return {mouse(TStepKind::Press, button, Aim(m))};
  }
  if (r < 640) {
    int button = anyButton();
    if (held != Qt::NoButton && Below(10) < 9) {
      // The order matches the button numbers in TStep::A. The loop redraws until it hits a held
      // button, so held must include at least one of these three or it would not end. One time in
      // ten the first draw stands, which may release a button that is not down.
      const Qt::MouseButton order[3] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
      do
        button = Below(3);
      while (!(held & order[button]));
    }
    // Three releases in four happen where the mouse already is.
    const TPoint p = Below(4) ? FLast : Aim(m);
    return {mouse(TStepKind::Release, button, p)};
  }
  if (r < 670) { // a double click: press, release, the second press, release
    const int button = Below(4) ? 0 : anyButton();
    const TPoint p = Aim(m);
    return {mouse(TStepKind::Press, button, p), mouse(TStepKind::Release, button, p),
            mouse(TStepKind::DoubleClick, button, p), mouse(TStepKind::Release, button, p)};
  }
  if (r < 740) return {Op(TStepKind::Tool, Below(2))};
  if (r < 760) return {Op(TStepKind::Text, 0, AnyText())};
  if (r < 780) return {Op(TStepKind::Font, Below(TestFontCount))};
  if (r < 790) return {Op(TStepKind::PenWidth, Between(1, 5))};
  if (r < 810) return {Op(TStepKind::Shadow, Below(2))};
  if (r < 820) {
    const TColor colors[] = {clGray, clYellow, clBlack, clWhite, clRed, RGBColor(0x12, 0x34, 0x56)};
    const TStepKind kind = Below(2) ? TStepKind::HotColor : TStepKind::ShadowColor;
    return {Op(kind, colors[Below(6)])};
  }
  // Deletions come more often while the picture is crowded, so the list stays a working size.
  const int deleteShare = count > 12 ? 60 : count > 6 ? 40 : 20;
  // The share moves the later bands up and is paid for by ReadTexts, which shrinks from 50 values
  // of r to 30 or 10. With 13 shapes, DeleteShape takes 820 to 879 and ReadTexts 980 to 989. A
  // share above 70 would leave ReadTexts nothing and cut into Reattach. The index runs from -1 to
  // count, one past the valid range at both ends.
  if (r < 820 + deleteShare) return {Op(TStepKind::DeleteShape, Between(-1, count))};
  if (r < 840 + deleteShare) return {Op(TStepKind::DeleteSelected)};
  if (r < 880 + deleteShare) return {Op(TStepKind::SetSelectedText, 0, AnyText())};
  if (r < 920 + deleteShare) return {Op(TStepKind::SetShapeText, Between(-1, count), AnyText())};
  if (r < 990) return {Op(TStepKind::ReadTexts)};
  return {Op(TStepKind::Reattach)};
}
