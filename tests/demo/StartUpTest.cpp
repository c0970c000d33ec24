/*
 * Compares the freshly created windows with what they should start with: settings, positions and
 * sizes, keyboard order, accessible names, tooltips and drawn pixels. Longer sets of expected
 * values stand in tables that loops walk, with the control's name attached to a failure.
 * AccessibleNameOf and LabelledBy ask the toolkit's accessibility interface, so they see what a
 * screen reader is given. Only the tab walk and the test of the modal boxes send input; the others
 * read the state that SetUp has made.
 */
#include "DemoFixture.h"
#include "ImageCompare.h"
#include "ModalAnswerer.h"

#include <Scribolant/Bitmap.h>

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <utility>

namespace {
TEST_F(DemoWindows, StartsWithTheStoredSettingsAndTheEditsText) {
  EXPECT_EQ(Application->MainForm(), Form1);
  EXPECT_TRUE(Form1->Visible());
  // SetUp creates all three forms but shows Form1 alone, so creating a form must not show it.
  EXPECT_FALSE(AboutBox->Visible());
  EXPECT_FALSE(Form3->Visible());

  EXPECT_TRUE(Form1->SelectBtn->Down());
  EXPECT_FALSE(Form1->SpeedButton7->Down());
  EXPECT_FALSE(Form1->SpeedButton1->Down());
  EXPECT_EQ(Form1->Label1->Caption(), "");
  EXPECT_EQ(Form1->ColorBox1->Selected(), clYellow);
  EXPECT_EQ(Form1->SpinEdit1->Text(), "20");
  EXPECT_TRUE(Form1->CheckBox1->Checked());
  EXPECT_EQ(Form1->Edit1->Text(), "Write text on TImage!");

  TMyScribolant* c = Form1->MyScribolant1;
  EXPECT_EQ(c->Text(), "Write text on TImage!");
  EXPECT_EQ(c->ShapeTool(), SpSelecting);
  EXPECT_EQ(c->GetActionMode(), amSelect);
  EXPECT_EQ(c->Font()->Name(), "Arial");
  // A negative height counts the character height in pixels. The 20 points of the size field at 96
  // pixels an inch give 20 * 96 / 72 = 26.67, rounded to 27.
  EXPECT_EQ(c->Font()->Height(), -27);
  EXPECT_EQ(c->Font()->Color(), clYellow);
  EXPECT_TRUE(c->Shadow());
  EXPECT_EQ(c->ColorOfShadow(), clBlack);
  EXPECT_EQ(c->ColorOfHot(), clGray);
  EXPECT_EQ(c->LabelXY(), Form1->Label1);
  EXPECT_EQ(c->AComponent(), Form1->Image1);
  EXPECT_EQ(c->ShapeCount(), 0);
  EXPECT_EQ(Form1->Label2->FocusControl(), Form1->Edit1);
  EXPECT_TRUE(Form1->Image1->Stretch());

  // The snapshot is the stored picture, and so is what the image shows.
  const QImage stored = StoredPicture();
  // The image control is 300 by 225 as well, so Stretch scales nothing and the grabbed widget can
  // be compared pixel by pixel.
  ASSERT_EQ(stored.size(), QSize(300, 225));
  EXPECT_EQ(c->GetTImage()->Pixels().convertToFormat(QImage::Format_RGB32), stored);
  EXPECT_TRUE(SameImage(Picture(), stored));
  EXPECT_EQ(Form1->Image1->Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32),
            stored);
}

TEST_F(DemoWindows, LaysOutTheWindowsAsDesigned) {
  EXPECT_EQ(Form1->Caption(), "TScribolant Example (www.example.org)");
  // The outer size includes the frame and the title bar: 520 - 512 = 8 across and 468 - 441 = 27
  // down.
  EXPECT_EQ(Form1->Width(), 520);
  EXPECT_EQ(Form1->Height(), 468);
  EXPECT_EQ(Form1->ClientWidth(), 512);
  EXPECT_EQ(Form1->ClientHeight(), 441);

  // Positions are relative to the control's parent: SelectBtn at (11, 7) in Panel1, itself at (32,
  // 32), lies at (43, 39) in the window.
  struct Place {
    TControl* control;
    int left, top, width, height; // width -1: a label, sized to its text
  };
  const Place places[] = {
      {Form1->Image1, 40, 128, 300, 225},    {Form1->Label3, 48, 0, -1, -1},
      {Form1->Label6, 320, 8, -1, -1},       {Form1->Label1, 368, 128, -1, -1},
      {Form1->Label9, 368, 400, -1, -1},     {Form1->Panel1, 32, 32, 401, 89},
      {Form1->SelectBtn, 11, 7, 30, 30},     {Form1->SpeedButton1, 70, 7, 30, 30},
      {Form1->SpeedButton7, 40, 7, 30, 30},  {Form1->Label2, 120, 19, -1, -1},
      {Form1->Label7, 16, 56, -1, -1},       {Form1->Label8, 184, 56, -1, -1},
      {Form1->CheckBox1, 312, 55, 73, 17},   {Form1->ColorBox1, 72, 52, 89, 22},
      {Form1->Edit1, 192, 16, 193, 20},      {Form1->SpinEdit1, 240, 51, 41, 24},
      {Form1->BitBtn2, 360, 264, 113, 41},   {Form1->BitBtn3, 360, 192, 113, 41},
      {Form1->BitBtn1, 64, 360, 129, 33},    {Form1->BitBtn4, 64, 400, 129, 33},
      {Form1->BitBtn5, 216, 360, 113, 33},   {Form1->BitBtn6, 216, 400, 113, 33},
      {Form1->BitBtn7, 360, 144, 113, 33},   {AboutBox->Label1, 56, 40, -1, -1},
      {AboutBox->Label9, 228, 162, -1, -1},  {AboutBox->Label2, 276, 74, -1, -1},
      {AboutBox->BitBtn1, 40, 144, 105, 25}, {Form3->BitBtn1, 72, 8, 177, 33},
      {Form3->BitBtn2, 296, 8, 193, 33},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.control->Name());
    EXPECT_EQ(p.control->Left(), p.left);
    EXPECT_EQ(p.control->Top(), p.top);
    if (p.width >= 0) {
      EXPECT_EQ(p.control->Width(), p.width);
      EXPECT_EQ(p.control->Height(), p.height);
    }
  }
  // The casts give the braced list one element type, which the loop needs to deduce it.
  for (TControl* child :
       {static_cast<TControl*>(Form1->SelectBtn), static_cast<TControl*>(Form1->Edit1)})
    EXPECT_EQ(child->Parent(), Form1->Panel1);

  EXPECT_EQ(AboutBox->Caption(), "About");
  EXPECT_EQ(AboutBox->ClientWidth(), 395);
  EXPECT_EQ(AboutBox->ClientHeight(), 226);
  // The ampersand marks the letter of the Alt shortcut. It is not part of the accessible name,
  // which another test expects to be "Close".
  EXPECT_EQ(AboutBox->BitBtn1->Caption(), "&Close");
  EXPECT_EQ(Form3->Caption(), "Form3");
  EXPECT_EQ(Form3->Width(), 708);
  EXPECT_EQ(Form3->Height(), 361);
  EXPECT_EQ(Form1->BitBtn2->Caption(), "&Close");
  EXPECT_EQ(Form1->BitBtn3->Caption(), "About");

  EXPECT_EQ(Form1->Label3->Font()->Height(), -19);
  EXPECT_EQ(Form1->Label2->Font()->Name(), "Arial");    // the panel's
  EXPECT_EQ(Form1->BitBtn1->Font()->Name(), "Verdana"); // the window's
}

TEST_F(DemoWindows, TabOrderFollowsTheLayout) {
  const std::vector<TControl*> expected = {
      Form1->CheckBox1, Form1->ColorBox1, Form1->Edit1,   Form1->SpinEdit1,
      Form1->BitBtn2,   Form1->BitBtn3,   Form1->BitBtn1, Form1->BitBtn4,
      Form1->BitBtn5,   Form1->BitBtn6,   Form1->BitBtn7,
  };
  EXPECT_TRUE(Form1->CheckBox1->Focused());
  // Walk the keyboard order with Tab from the first control; it comes round again.
  for (std::size_t i = 0; i <= expected.size(); ++i) {
    // With 11 controls i runs from 0 to 11, and 11 % 11 = 0 asks for the first control again, so
    // the walk must close.
    TControl* want = expected[i % expected.size()];
    SCOPED_TRACE(want->Name());
    EXPECT_TRUE(want->Focused());
    // Tab goes to the widget that really has the focus, so the walk follows the toolkit and not
    // the list.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  // The tool buttons are missing from the list above because Tab passes them by.
  for (TControl* tool : {Form1->SelectBtn, Form1->SpeedButton7, Form1->SpeedButton1})
    EXPECT_FALSE(tool->TabStop());
}

// What a screen reader hears as the widget's name: its own accessible name, else what the toolkit
// takes from its text or its buddy label.
QString AccessibleNameOf(QWidget* widget) {
  // A widget without an interface gives a marker text, so a failed comparison shows the cause.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name) : QString("(no accessible interface)");
}

// The names of the labels that the toolkit reports as labelling the widget.
QStringList LabelledBy(QWidget* widget) {
  // Stays empty for a widget without an interface. Callers compare the whole list, so a second
  // label fails too.
  QStringList labels;
  if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget))
    for (const auto& [other, relation] : face->relations(QAccessible::Label))
      labels << other->text(QAccessible::Name);
  return labels;
}

TEST_F(DemoWindows, EveryControlHasAnAccessibleNameAndTheToolsHaveTooltips) {
  for (TForm* form :
       {static_cast<TForm*>(Form1), static_cast<TForm*>(AboutBox), static_cast<TForm*>(Form3)}) {
    EXPECT_EQ(AccessibleNameOf(form->Handle()).toStdString(), form->Caption());
    for (int i = 0; i < form->ComponentCount(); ++i) {
      // The cast gives null for a component that is not a control, and such a component is
      // skipped.
      auto* control = dynamic_cast<TControl*>(form->Components(i));
      if (!control) continue;
      SCOPED_TRACE(form->Name() + "." + control->Name());
      // A label that shows changing text keeps the text as its name and says what it is in its
      // description.
      EXPECT_FALSE(AccessibleNameOf(control->Handle()).isEmpty() &&
                   control->Handle()->accessibleDescription().isEmpty());
    }
  }
  // Named by their text, by their buddy label, or, where they have neither, by the window.
  const std::pair<TControl*, const char*> names[] = {
      {Form1->Image1, "Picture"},          {Form1->Panel1, "Tool bar"},
      {Form1->SelectBtn, "Select"},        {Form1->SpeedButton7, "Text"},
      {Form1->SpeedButton1, "Delete"},     {Form1->Edit1, "Scribolant:"},
      {Form1->SpinEdit1, "FontSize"},      {Form1->CheckBox1, "Shadow?"},
      {Form1->BitBtn1, "GetSelectedText"}, {Form1->BitBtn2, "Close"},
      {Form1->BitBtn3, "About"},           {Form1->Label3, "TScribolant on TImage"},
      {Form1->Label9, WebAddress},         {AboutBox->BitBtn1, "Close"},
      {AboutBox->Label2, "v1.0"},          {Form3->BitBtn2, "TImage's Canvas has been SAVED!"},
  };
  for (const auto& [control, name] : names)
    EXPECT_EQ(AccessibleNameOf(control->Handle()).toStdString(), name) << control->Name();
  // A screen reader finds the label of each field through the toolkit's labelling relation (the
  // colour box's own name is its colour).
  const std::pair<TControl*, const char*> labelled[] = {
      {Form1->Edit1, "Scribolant:"},
      {Form1->ColorBox1, "FontColor"},
      {Form1->SpinEdit1, "FontSize"},
  };
  for (const auto& [control, label] : labelled) {
    EXPECT_EQ(LabelledBy(control->Handle()), QStringList{label}) << control->Name();
    // No name of its own is set, so these fields depend on the label relation checked above.
    EXPECT_TRUE(control->AccessibleName().empty()) << control->Name();
  }
  // The tooltips name the keys.
  auto hintHas = [](TControl* control, std::initializer_list<const char*> words) {
    const QString tip = control->Handle()->toolTip();
    for (const char* word : words)
      EXPECT_TRUE(tip.contains(QLatin1String(word))) << tip.toStdString() << " lacks " << word;
  };
  hintHas(Form1->SelectBtn, {"Select", "Arrow", "Shift", "Esc", "Ctrl+Z", "Ctrl+Y"});
  hintHas(Form1->SpeedButton7, {"Text", "Esc", "Ctrl+Z", "Ctrl+Shift+Z"});
  hintHas(Form1->SpeedButton1, {"Delete", "Del", "Backspace"});
  // The label is empty at the start and its text serves as its name, so the description alone says
  // what it is. A fixed name would hide the position.
  EXPECT_EQ(Form1->Label1->Handle()->accessibleDescription(), "Mouse position");
  EXPECT_TRUE(AccessibleNameOf(Form1->Label1->Handle()).isEmpty())
      << "screen readers read the position itself";
}

// Three boxes open: the message of BitBtn1, the input box of BitBtn4 and, since closing that
// counts as cancelling, the message that the text has not changed. The third answer closes the
// last one.
TEST_F(DemoWindows, TheMessageBoxAndTheInputBoxAreNamedByTheirTitlesAndPrompt) {
  PlaceCaption(QPoint(10, 20));
  QString boxName, inputName, editName;
  ModalAnswerer answerer({
      [&](QWidget* w) {
        boxName = AccessibleNameOf(w);
        w->close();
      },
      [&](QWidget* w) {
        inputName = AccessibleNameOf(w);
        // Without an edit box editName stays empty and the last check fails.
        if (auto* edit = w->findChild<QLineEdit*>()) editName = AccessibleNameOf(edit);
        w->close();
      },
      [&](QWidget* w) { w->close(); },
  });
  Click(Form1->BitBtn1);
  Click(Form1->BitBtn4);
  EXPECT_EQ(answerer.Answered(), 3);
  EXPECT_EQ(boxName, QCoreApplication::applicationName());
  EXPECT_EQ(inputName, "Input Box");
  EXPECT_EQ(editName, "Prompt");
}

TEST_F(DemoWindows, ToolGlyphsAreDrawnCentredWithTheirBackgroundTransparent) {
  // The delete button, up and not under the mouse, shows only its glyph's black strokes on the
  // panel's face.
  const QImage glyph(":/ScribolantDemo/delete.bmp");
  ASSERT_EQ(glyph.size(), QSize(16, 16));
  // The bottom left pixel gives the colour that must not be drawn.
  const QRgb glyphBackground = glyph.pixel(0, 15);
  const QImage shown =
      Form1->SpeedButton1->Handle()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(30, 30));
  QImage expected(30, 30, QImage::Format_RGB32);
  // The button's corner lies outside the glyph, so it supplies the colour of the panel's face.
  expected.fill(shown.pixel(0, 0));
  // A glyph of 16 pixels centred in 30 starts at (30 - 16) / 2 = 7 and ends at 22.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (glyph.pixel(x, y) != glyphBackground) expected.setPixel(7 + x, 7 + y, glyph.pixel(x, y));
  EXPECT_EQ(shown, expected);
  // If the face had the glyph's background colour, a glyph drawn opaque would pass the comparison
  // too. The mask leaves the alpha byte out.
  EXPECT_NE(shown.pixel(0, 0) & 0xFFFFFF, glyphBackground & 0xFFFFFF);
}
} // namespace
