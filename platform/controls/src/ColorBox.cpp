/*
 * Offers a fixed table of named colours in a QComboBox, each entry with a small swatch and its
 * colour value stored as item data. The combo box is the only store: lookups by index read the
 * value and the name back from its items. Choosing a colour that is not listed appends an entry
 * for it, so the list can grow while the program runs. A delegate takes the row height from the
 * control, and a user's choice reaches FOnChange inside Guarded.
 */
#include <Scribolant/ColorBox.h>

#include "QtBridge.h"
#include <Scribolant/ErrorReport.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

using namespace Scribolant;
using namespace Scribolant::Internal;

namespace {
struct NamedColor {
  TColor color;
  const char* name;
};

// The order here is the order of the item indexes: 0 is Black, 15 White and 16 Money Green. An
// entry inserted in the middle shifts every index after it.
constexpr NamedColor ListedColors[] = {
    // standard
    {clBlack, "Black"},
    {clMaroon, "Maroon"},
    {clGreen, "Green"},
    {clOlive, "Olive"},
    {clNavy, "Navy"},
    {clPurple, "Purple"},
    {clTeal, "Teal"},
    {clGray, "Gray"},
    {clSilver, "Silver"},
    {clRed, "Red"},
    {clLime, "Lime"},
    {clYellow, "Yellow"},
    {clBlue, "Blue"},
    {clFuchsia, "Fuchsia"},
    {clAqua, "Aqua"},
    {clWhite, "White"},
    // extended
    {clMoneyGreen, "Money Green"},
    {clSkyBlue, "Sky Blue"},
    {clCream, "Cream"},
    {clMedGray, "Medium Gray"},
    // system
    {clActiveBorder, "Active Border"},
    {clActiveCaption, "Active Caption"},
    {clAppWorkSpace, "Application Workspace"},
    {clBackground, "Background"},
    {clBtnFace, "Button Face"},
    {clBtnHighlight, "Button Highlight"},
    {clBtnShadow, "Button Shadow"},
    {clBtnText, "Button Text"},
    {clCaptionText, "Caption Text"},
    {clGrayText, "Gray Text"},
    {clHighlight, "Highlight"},
    {clHighlightText, "Highlight Text"},
    {clInactiveBorder, "Inactive Border"},
    {clInactiveCaption, "Inactive Caption"},
    {clInactiveCaptionText, "Inactive Caption Text"},
    {clInfoBk, "Info Background"},
    {clInfoText, "Info Text"},
    {clMenu, "Menu"},
    {clMenuText, "Menu Text"},
    {clScrollBar, "Scroll Bar"},
    {cl3DDkShadow, "3D Dark Shadow"},
    {cl3DLight, "3D Light"},
    {clWindow, "Window"},
    {clWindowFrame, "Window Frame"},
    {clWindowText, "Window Text"},
};

// addItem stores its user data under Qt::UserRole, so Colors() must read with the same role.
constexpr int ColorRole = Qt::UserRole;

class TItemHeightDelegate : public QStyledItemDelegate {
public:
  TItemHeightDelegate(const TColorBox* box, QObject* parent)
      : QStyledItemDelegate(parent), FBox(box) {}
  // Keeps the default width and asks the control for the height on each call, so a new height
  // needs only a new layout of the view.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(FBox->ItemHeight());
    return size;
  }

private:
  const TColorBox* FBox;
};

QIcon Swatch(TColor color) {
  QPixmap pixmap(12, 12);
  pixmap.fill(ToQColor(color));
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  // The one-pixel pen draws the right and bottom edges at x = 11 and y = 11, the last column and
  // row of the 12 by 12 pixmap.
  p.drawRect(0, 0, 11, 11);
  return QIcon(pixmap);
}

QComboBox* Widget(const TColorBox* box) {
  return static_cast<QComboBox*>(box->Handle());
}

void AddEntry(QComboBox* w, TColor color, const QString& name) {
  w->addItem(Swatch(color), name, QVariant::fromValue(int(color)));
}
} // namespace

TColorBox::TColorBox(TComponent* owner) : TControl(owner, new QComboBox) {
  QComboBox* w = Widget(this);
  w->setIconSize(QSize(12, 12));
  // A drop-down list below the box that scrolls, rather than a popup as tall as all the entries.
  w->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  w->setMaxVisibleItems(16);
  // The combo box does not take ownership of a delegate; with the widget as its parent it is
  // deleted along with it.
  w->setItemDelegate(new TItemHeightDelegate(this, w));
  for (const NamedColor& c : ListedColors)
    AddEntry(w, c.color, QString::fromLatin1(c.name));
  w->setCurrentIndex(0);
  // The activated signal comes from the user's choices only, so SetItemIndex() and SetSelected()
  // do not run FOnChange.
  QObject::connect(w, &QComboBox::activated, w, [this] {
    Guarded([&] {
      if (FOnChange) FOnChange(this);
    });
  });
  TControl::SetBounds(0, 0, 145, 22);
}

TColorBox::~TColorBox() {
  Destroying();
  if (QComboBox* w = Widget(this)) w->disconnect();
}

int TColorBox::ItemCount() const {
  return Widget(this) ? Widget(this)->count() : 0;
}

// An index out of range gives clBlack, which is also the value of a real entry; compare with
// ItemCount() to tell the two apart.
TColor TColorBox::Colors(int index) const {
  QComboBox* w = Widget(this);
  if (!w || index < 0 || index >= w->count()) return clBlack;
  return TColor(w->itemData(index, ColorRole).toInt());
}

std::string TColorBox::ColorNames(int index) const {
  QComboBox* w = Widget(this);
  if (!w || index < 0 || index >= w->count()) return {};
  return FromQString(w->itemText(index));
}

int TColorBox::ItemIndex() const {
  return Widget(this) ? Widget(this)->currentIndex() : -1;
}

// An index of -1 clears the selection; ItemIndex() then gives -1 and Selected() gives clBlack.
void TColorBox::SetItemIndex(int index) {
  if (QComboBox* w = Widget(this)) w->setCurrentIndex(index);
}

TColor TColorBox::Selected() const {
  const int index = ItemIndex();
  return index >= 0 ? Colors(index) : clBlack;
}

void TColorBox::SetSelected(TColor color) {
  QComboBox* w = Widget(this);
  if (!w) return;
  for (int i = 0; i < w->count(); ++i) {
    if (Colors(i) == color) {
      w->setCurrentIndex(i);
      return;
    }
  }
  // The name is the value as eight hexadecimal digits padded with zeros: 0x0012abcd becomes
  // "$0012ABCD". The entry stays in the list, so choosing the same colour again finds it in the
  // loop above.
  AddEntry(w, color, QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper());
  w->setCurrentIndex(w->count() - 1);
}

void TColorBox::SetItemHeight(int height) {
  FItemHeight = std::max(1, height);
  // Laying the view out again makes it ask the delegate for the new row height.
  if (QComboBox* w = Widget(this)) w->view()->doItemsLayout();
}
