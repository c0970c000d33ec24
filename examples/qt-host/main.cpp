// A plain Qt Widgets program with captions on its picture: a QMainWindow whose central widget
// shows the image control, a tool bar with the select and text tools and the text of new
// captions, Open and "Save as..." of the captioned picture, Undo and Redo kept enabled from the
// component's OnChange, and the component's keys. No TApplication, no TForm.
//
// With --selftest IN OUT it opens IN, places two captions, drags both, undoes the second drag,
// nudges that caption with Shift+Right, saves the captioned picture as OUT, prints what the
// component holds and ends.
#include <Scribolant/Bitmap.h>
#include <Scribolant/ErrorReport.h>
#include <Scribolant/Image.h>
#include <Scribolant/KeyPress.h>
#include <Scribolant/Label.h>
#include <Scribolant/Scribolant.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <cstdio>
#include <exception>
#include <memory>

namespace {
// A slot that lets no exception reach Qt: it goes to the error report instead.
template <class F> auto Safe(F f) {
  return [f] { Scribolant::Guarded(f); };
}
} // namespace

// Scrolls a picture larger than the window, by its scroll bars and the wheel only: its keys are
// the captions', passed on to the window.
class TPictureArea : public QScrollArea {
protected:
  void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
};

class TCaptionWindow : public QMainWindow {
public:
  TCaptionWindow();
  bool Open(const QString& path);
  bool SaveAs(const QString& path);

  // Owned here and destroyed before the window's own children: the component first, then the
  // image, whose widget leaves the scroll area as it goes.
  std::unique_ptr<TImage> Image = std::make_unique<TImage>(nullptr);
  std::unique_ptr<TLabel> Position = std::make_unique<TLabel>(nullptr);
  std::unique_ptr<TMyScribolant> Captions;
  QLineEdit* CaptionText = nullptr;
  QAction* SelectTool = nullptr;
  QAction* TextTool = nullptr;

protected:
  // The component's keys, for whatever the focused widget left unused.
  void keyPressEvent(QKeyEvent* e) override {
    bool used = false;
    Scribolant::Guarded([&] {
      TKeyPress k = KeyPressOf(*e);
      used = Captions->HandleKey(k.Key, k.Shift);
    });
    if (!used) QMainWindow::keyPressEvent(e);
  }

private:
  void NewCaptions();
  void UpdateActions(TObject* = nullptr) {
    Undo->setEnabled(Captions->CanUndo());
    Redo->setEnabled(Captions->CanRedo());
  }

  QAction* Undo = nullptr;
  QAction* Redo = nullptr;
};

TCaptionWindow::TCaptionWindow() {
  setWindowTitle("Captions");
  auto* area = new TPictureArea;
  area->setFocusPolicy(Qt::NoFocus);
  area->setWidget(Image->Handle()); // the scroll area shows it; Image still owns it
  setCentralWidget(area);
  // A click on the picture takes the keyboard from the text field, so that the keys that follow
  // are the captions'.
  Image->Handle()->setFocusPolicy(Qt::ClickFocus);
  statusBar()->addWidget(Position->Handle());

  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("&Open...", this, Safe([this] {
                    const QString path = QFileDialog::getOpenFileName(this, "Open a picture");
                    if (!path.isEmpty()) Open(path);
                  }));
  file->addAction("Save &as...", this, Safe([this] {
                    const QString path = QFileDialog::getSaveFileName(
                        this, "Save the captioned picture", "captioned.png");
                    if (!path.isEmpty()) SaveAs(path);
                  }));
  file->addAction("&Quit", this, &QWidget::close);

  // The keys are the component's (keyPressEvent): the menu only names them.
  QMenu* edit = menuBar()->addMenu("&Edit");
  Undo = edit->addAction("&Undo\tCtrl+Z", this, Safe([this] { Captions->Undo(); }));
  Redo = edit->addAction("&Redo\tCtrl+Y", this, Safe([this] { Captions->Redo(); }));
  edit->addAction("&Delete\tDel", this, Safe([this] { Captions->DeleteSelected(); }));
  edit->addAction("D&eselect", this, Safe([this] { Captions->ClearSelection(); }));

  QToolBar* tools = addToolBar("Tools");
  auto* group = new QActionGroup(this);
  SelectTool =
      tools->addAction("Select", this, Safe([this] { Captions->SetShapeTool(SpSelecting); }));
  TextTool = tools->addAction("Text", this, Safe([this] { Captions->SetShapeTool(SpText); }));
  for (QAction* tool : {SelectTool, TextTool}) {
    tool->setCheckable(true);
    group->addAction(tool);
  }
  SelectTool->setChecked(true);
  CaptionText = new QLineEdit("Hello");
  CaptionText->setMaximumWidth(200);
  tools->addWidget(new QLabel(" Text: "));
  tools->addWidget(CaptionText);
  connect(CaptionText, &QLineEdit::textChanged, this, [this](const QString& s) {
    Scribolant::Guarded([&] { Captions->SetText(s.toLatin1().toStdString()); });
  });

  Image->SetBounds(0, 0, 320, 240);
  Image->Canvas(); // a white picture until one is opened
  NewCaptions();
}

// A component for the picture now in the image: no captions, nothing to undo.
void TCaptionWindow::NewCaptions() {
  Captions = std::make_unique<TMyScribolant>(nullptr);
  TFont font;
  font.SetHeight(-24);
  font.SetColor(clYellow);
  Captions->SetFont(&font);
  Captions->SetShadow(true);
  Captions->SetText(CaptionText->text().toLatin1().toStdString());
  Captions->SetShapeTool(TextTool->isChecked() ? SpText : SpSelecting);
  Captions->SetLabelXY(Position.get());
  Captions->SetOnChange(TNotifyEvent(this, &TCaptionWindow::UpdateActions));
  Captions->SetAComponent(Image.get()); // last: the snapshot is the picture
  UpdateActions();
}

bool TCaptionWindow::Open(const QString& path) {
  auto bitmap = std::make_unique<TBitmap>();
  try {
    bitmap->LoadFromFile(path.toLocal8Bit().toStdString()); // any format Qt reads
  } catch (const std::exception& e) { // the file named and why it cannot be read
    QMessageBox::warning(this, "Open", QString::fromLocal8Bit(e.what()));
    return false;
  }
  Captions.reset(); // the captions belong to the picture before
  Image->SetBounds(0, 0, bitmap->Width(), bitmap->Height());
  Image->Picture()->SetGraphic(std::move(bitmap));
  NewCaptions();
  return true;
}

bool TCaptionWindow::SaveAs(const QString& path) {
  QImageWriter writer(path);
  if (writer.write(Captions->GetCaptionedPicture()->Image())) return true;
  QMessageBox::warning(this, "Save as", path + ": " + writer.errorString());
  return false;
}

namespace {
void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Drag(QWidget* w, QPoint from, QPoint to) {
  Mouse(w, QEvent::MouseMove, from, Qt::NoButton);
  Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
  Mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
  Mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A key as the user types it: to the window's widget with the focus, passed on from there.
void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods) {
  QKeyEvent e(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(window->focusWidget() ? window->focusWidget() : window, &e);
}

int SelfTest(TCaptionWindow& window, const QString& in, const QString& out) {
  if (!window.Open(in)) return 1;
  QWidget* picture = window.Image->Handle();
  window.TextTool->trigger();
  Drag(picture, {20, 30}, {20, 30});
  window.CaptionText->setText("Qt host");
  Drag(picture, {60, 100}, {60, 100});
  window.SelectTool->trigger();
  Drag(picture, {25, 35}, {45, 65});    // "Hello" to (40,60)
  Drag(picture, {65, 105}, {165, 205}); // "Qt host" to (160,200)
  // What a real click on the picture does (events sent by the program move no focus): the keys
  // then go to the picture and on through the scroll area to the window.
  picture->setFocus(Qt::MouseFocusReason);
  if (window.focusWidget() != picture) return 1;
  // "Qt host" back to (60,100), and "Hello" selected again, as it was before that drag.
  Key(&window, Qt::Key_Z, Qt::ControlModifier);
  const bool redoAfterUndo = window.Captions->CanRedo();
  Key(&window, Qt::Key_Right, Qt::ShiftModifier); // "Hello" to (50,60)
  if (!window.SaveAs(out)) return 1;
  TMyScribolant& c = *window.Captions;
  std::printf("%d captions:", c.ShapeCount());
  for (int i = 0; i < c.ShapeCount(); ++i) {
    const TPoint p = c.GetShape(i)->GetPoint(0);
    std::printf(" \"%s\" at (%d,%d)", c.GetShapeText(i).c_str(), p.X, p.Y);
  }
  std::printf("; redo after the undo %s, now %s; saved\n", redoAfterUndo ? "on" : "off",
              c.CanRedo() ? "on" : "off");
  return 0;
}
} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TCaptionWindow window;
  window.resize(640, 480);
  window.show();
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == "--selftest") return SelfTest(window, args[2], args[3]);
  if (args.size() == 2) window.Open(args[1]);
  return app.exec();
}
