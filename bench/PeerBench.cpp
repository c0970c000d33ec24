// The peers: the scene drawn as a Qt programmer would draw it without this project, from the
// weakest choice to the strongest.
#include "Cases.h"

#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>
#include <memory>
#include <unordered_map>

namespace bench {

namespace {
// Each distinct text once, in first-seen order, and for each caption the number of its text.
struct TDistinct {
  std::vector<QString> Texts;
  std::vector<std::size_t> Of;
};

TDistinct Distinct(const std::vector<Caption>& captions) {
  TDistinct d;
  std::unordered_map<std::string, std::size_t> index;
  for (const Caption& c : captions) {
    auto [it, added] = index.emplace(c.Text, d.Texts.size());
    if (added) d.Texts.push_back(QString::fromLatin1(c.Text.c_str()));
    d.Of.push_back(it->second);
  }
  return d;
}
} // namespace

// The picture as a pixmap item, each caption as a shadow and a text item, the scene rendered
// into an image of the picture's size. Cached, each text item keeps its pixels in device
// coordinates (QGraphicsItem::DeviceCoordinateCache, within QPixmapCache's limit).
TCase GraphicsScenePeer(QSize picture, const std::vector<Caption>& captions, bool cached) {
  struct TState {
    QGraphicsScene Scene;
    QImage Target;
    QRectF Area;
  };
  auto s = std::make_shared<TState>();
  s->Area = QRectF(QPointF(0, 0), picture);
  s->Scene.setSceneRect(s->Area);
  s->Scene.setItemIndexMethod(QGraphicsScene::NoIndex); // the whole scene is drawn every time
  s->Scene.addItem(new QGraphicsPixmapItem(QPixmap::fromImage(Picture(picture))));
  const QFont font = CaptionFont();
  // Later items lie above earlier ones: the last caption first, each shadow under its text.
  for (std::size_t i = captions.size(); i-- > 0;) {
    const QString text = QString::fromLatin1(captions[i].Text.c_str());
    for (int shadow = 1; shadow >= 0; --shadow) {
      auto* item = new QGraphicsSimpleTextItem(text);
      item->setFont(font);
      item->setBrush(shadow ? ShadowColor : TextColor);
      item->setPen(Qt::NoPen);
      item->setPos(captions[i].At + QPoint(shadow, shadow));
      if (cached) item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
      s->Scene.addItem(item);
    }
  }
  s->Target = PageAligned(picture);
  TCase c{cached ? "Peer_SceneCached" : "Peer_Scene", [s] {
            QPainter p(&s->Target);
            s->Scene.render(&p, s->Area, s->Area);
          }};
  c.Output = [s]() -> const QImage& { return s->Target; };
  return c;
}

// Each distinct text as a QStaticText (laid out once, aggressively cached), drawn twice per
// caption: the shadow, then the text.
TCase StaticTextPeer(QSize picture, const std::vector<Caption>& captions) {
  struct TState {
    QImage Snapshot, Target;
    QFont Font;
    std::vector<QStaticText> Texts;
    std::vector<std::pair<QPoint, std::size_t>> Placed; // the last caption first
  };
  auto s = std::make_shared<TState>();
  s->Snapshot = Picture(picture);
  s->Target = PageAligned(picture);
  s->Font = CaptionFont();
  const TDistinct d = Distinct(captions);
  for (const QString& text : d.Texts) {
    QStaticText st(text);
    st.setTextFormat(Qt::PlainText);
    st.setPerformanceHint(QStaticText::AggressiveCaching);
    st.prepare(QTransform(), s->Font);
    s->Texts.push_back(std::move(st));
  }
  for (std::size_t i = captions.size(); i-- > 0;)
    s->Placed.emplace_back(captions[i].At, d.Of[i]);
  TCase c{"Peer_StaticText", [s] {
            QPainter p(&s->Target);
            p.drawImage(0, 0, s->Snapshot);
            p.setFont(s->Font);
            for (const auto& [at, text] : s->Placed) {
              p.setPen(ShadowColor);
              p.drawStaticText(at + QPoint(1, 1), s->Texts[text]);
              p.setPen(TextColor);
              p.drawStaticText(at, s->Texts[text]);
            }
          }};
  c.Output = [s]() -> const QImage& { return s->Target; };
  return c;
}

namespace {
// A text's layer for the image peer: its shadow and text composed into a premultiplied ARGB image
// of the ink's box (the shadow's pixel included), and where that lies from the text's top-left.
struct TLayer {
  QImage Image;
  QPoint Offset;
};

QRect LayerBox(const QFontMetrics& m, const QString& text) {
  return m.boundingRect(text).adjusted(-1, -1, 2, 2); // with the shadow
}

TLayer MakeLayer(const QFont& font, const QFontMetrics& m, const QString& text, QRect ink) {
  QImage layer(ink.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  QPainter p(&layer);
  p.setFont(font);
  p.setPen(ShadowColor);
  p.drawText(-ink.topLeft() + QPoint(1, 1), text);
  p.setPen(TextColor);
  p.drawText(-ink.topLeft(), text);
  p.end();
  return {std::move(layer), QPoint(ink.left(), m.ascent() + ink.top())};
}

// The image peer's scene: the snapshot, each distinct text's layer, and the captions in drawing
// order (the last caption first).
struct TLayers {
  QImage Snapshot, Target;
  std::vector<TLayer> Layers;
  std::vector<std::pair<QPoint, std::size_t>> Placed;

  void Repaint() {
    QPainter p(&Target);
    p.drawImage(0, 0, Snapshot);
    for (const auto& [at, layer] : Placed)
      p.drawImage(at + Layers[layer].Offset, Layers[layer].Image);
  }
};
} // namespace

// Each distinct text pre-rendered once into a premultiplied ARGB layer, shadow and text
// composed, and the layer blitted for each caption. Composing first changes some pixels (the
// text's edge over the shadow's is blended once, not twice): faster, not the same picture.
std::optional<TCase> ImagePerCaptionPeer(QSize picture, const std::vector<Caption>& captions,
                                         double maxBytes, TCounters* counters) {
  const TDistinct d = Distinct(captions);
  const QFont font = CaptionFont();
  const QFontMetrics m(font);
  std::vector<QRect> inks;
  double bytes = 0;
  for (const QString& text : d.Texts) {
    inks.push_back(LayerBox(m, text));
    bytes += 4.0 * inks.back().width() * inks.back().height();
  }
  if (counters) (*counters)["image_peer_bytes"] = bytes;
  if (bytes > maxBytes) return std::nullopt;
  auto s = std::make_shared<TLayers>();
  s->Snapshot = Picture(picture);
  s->Target = PageAligned(picture);
  for (std::size_t i = 0; i < d.Texts.size(); ++i)
    s->Layers.push_back(MakeLayer(font, m, d.Texts[i], inks[i]));
  for (std::size_t i = captions.size(); i-- > 0;)
    s->Placed.emplace_back(captions[i].At, d.Of[i]);
  TCase c{"Peer_Images", [s] { s->Repaint(); }};
  c.Output = [s]() -> const QImage& { return s->Target; };
  return c;
}

// A new caption on the image peer's scene, as the peer answers it: the new text measured and
// its layer made (the toolkit's own glyph cache is warm for the font, as the project's is: the
// other captions were drawn), then the whole picture repainted with every layer, the new caption
// last in the list. The caption placed before is taken away again untimed.
TCase NewLayerPeer(QSize picture, const std::vector<Caption>& captions, QPoint at) {
  struct TState : TLayers {
    QFont Font;
    std::unique_ptr<QFontMetrics> Metrics;
    std::uint32_t Serial = 0;
    std::size_t Kept = 0; // the layers of the scene's own texts
    QString Next;
  };
  auto s = std::make_shared<TState>();
  s->Font = CaptionFont();
  s->Metrics = std::make_unique<QFontMetrics>(s->Font);
  const TDistinct d = Distinct(captions);
  s->Snapshot = Picture(picture);
  s->Target = PageAligned(picture);
  for (const QString& text : d.Texts)
    s->Layers.push_back(MakeLayer(s->Font, *s->Metrics, text, LayerBox(*s->Metrics, text)));
  s->Kept = s->Layers.size();
  for (std::size_t i = captions.size(); i-- > 0;)
    s->Placed.emplace_back(captions[i].At, d.Of[i]);
  TCase c{"Peer_NewLayer/" + std::to_string(captions.size()),
          [s, at] {
            const QRect ink = LayerBox(*s->Metrics, s->Next);
            s->Layers.push_back(MakeLayer(s->Font, *s->Metrics, s->Next, ink));
            s->Placed.emplace(s->Placed.begin(), at, s->Layers.size() - 1);
            s->Repaint();
          },
          [s] {
            if (s->Layers.size() > s->Kept) {
              s->Layers.pop_back();
              s->Placed.erase(s->Placed.begin());
            }
            s->Next = QString::fromLatin1(FreshText(s->Serial++).c_str());
          }};
  c.Output = [s]() -> const QImage& { return s->Target; };
  return c;
}

} // namespace bench
