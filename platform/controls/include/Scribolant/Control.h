#pragma once
#include <Scribolant/Color.h>
#include <Scribolant/Component.h>
#include <Scribolant/Font.h>

#include <memory>
#include <string>
#include <vector>

class QWidget;
template <class T> class QPointer;

// A component that the user sees: a toolkit widget with a place on its parent. The control owns
// its widget; if the toolkit destroys the widget first (with its parent), the control forgets it.
//
// A control without a font of its own shows its parent's font; Font() then answers the parent's.
class TControl : public TComponent {
public:
  TControl(TComponent* owner, QWidget* widget);
  ~TControl() override;

  int Left() const;
  int Top() const;
  virtual int Width() const;
  virtual int Height() const;
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  virtual void SetBounds(int left, int top, int width, int height);

  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // Places the control on a parent control, or takes it off with none.
  void SetParent(TControl* parent);
  TControl* Parent() const { return FParent; }
  // The controls placed on this one, in the order they were placed.
  const std::vector<TControl*>& Controls() const { return FControls; }

  const TFont* Font() const;
  // Gives the control a font of its own (name, height, style and colour).
  void SetFont(const TFont* font);
  bool ParentFont() const { return !FFont; }

  TColor Color() const { return FColor; }
  void SetColor(TColor color);

  // Position in the keyboard order among the controls of the same parent; -1 (the default) puts
  // the control after those that have one, in the order they were placed. The window applies the
  // order once all its controls exist.
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int order) { FTabOrder = order; }
  bool TabStop() const;

  // The tooltip.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& hint);
  // The name that screen readers announce.
  void SetAccessibleName(const std::string& name);
  std::string AccessibleName() const;
  // What the control is for, read after its name (a label whose text changes keeps its text as
  // its name and says what it shows here).
  void SetAccessibleDescription(const std::string& description);

  void SetFocus();
  bool Focused() const;

  // The toolkit widget; platform side.
  QWidget* Handle() const;
  // Where children of this control are placed; the widget itself unless a control says otherwise.
  virtual QWidget* ClientHandle() const { return Handle(); }

protected:
  // Called after the control's own font, or that of a parent, changed; the base applies it.
  virtual void FontChanged();
  // For a control destroyed while its widget is still handling an event: the widget is hidden,
  // taken off its parent and destroyed once the toolkit is done with the event, not at once.
  void DestroyHandleLater();

private:
  std::unique_ptr<QPointer<QWidget>> FWidget;
  TControl* FParent = nullptr;
  std::vector<TControl*> FControls;
  std::unique_ptr<TFont> FFont;
  TColor FColor = clBtnFace;
  int FTabOrder = -1;
  std::string FHint;
};
