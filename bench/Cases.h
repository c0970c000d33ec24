#pragma once
// The cases the groups are made of: the project's operations, the floors (the same work done
// directly on the toolkit or the processor, nothing of ours in between) and the peers (the scene
// as a Qt programmer would draw it otherwise).
#include "Harness.h"
#include "Scene.h"

#include <map>
#include <optional>
#include <string>

namespace bench {

using TCounters = std::map<std::string, double>;

// Repaints of the scene into a picture of the given size. With `limit`, also the least a repaint
// of every caption costs with the project's own kernel ("Floor_Limit"): the snapshot copied whole,
// then the one-pass blend of each caption's shadow and text over exactly the pixels RedrawAll
// blends for it, all from one hot mask (no mask put together, looked up or read from memory).
TCase RedrawAll(QSize picture, const std::vector<Caption>& captions, TCounters* counters,
                std::optional<TCase>* limit = nullptr);
TCase RedrawAllWholeCopy(QSize picture, const std::vector<Caption>& captions);
TCase NaiveRepaintFloor(QSize picture, const std::vector<Caption>& captions);
// The snapshot copied, then one pass per caption over precomputed masks of its shadow and text,
// with the widest vector instructions the processor has. `simd` names them.
TCase BlendFloor(QSize picture, const std::vector<Caption>& captions, std::string* simd);
TCase GraphicsScenePeer(QSize picture, const std::vector<Caption>& captions, bool cached);
TCase StaticTextPeer(QSize picture, const std::vector<Caption>& captions);
// One image per distinct text (its shadow and text composed into one layer), blitted. None when
// the images would take more than maxBytes.
std::optional<TCase> ImagePerCaptionPeer(QSize picture, const std::vector<Caption>& captions,
                                         double maxBytes, TCounters* counters);
// The image peer's answer to a new caption with a text never drawn before (FreshText, one per
// operation, at `at`): its layer made, then the picture repainted with every layer.
TCase NewLayerPeer(QSize picture, const std::vector<Caption>& captions, QPoint at);

// Drag steps (one mouse move: the old outline erased, the new one drawn) on the demo's picture.
TCase DragStepMove(int captions);
TCase DragStepCreate(int captions);
TCase DragStepMoveWithLabel(int captions);
TCase DragStepFloor();
// A drag step on a picture of the given size shown in a window, with the control's repaint of
// what changed; `whole` repaints the whole control on each step instead, as a reference.
TCase DragStepOnScreen(QSize picture, bool whole, TCounters* counters, const std::string& key);

// Single operations on the demo's picture holding N captions.
TCase PlacingRelease(int captions);
// A placing release whose caption has a text never drawn before (FreshText, one per operation).
TCase PlacingReleaseNewText(int captions);
// A repaint with nothing to change and one of everything; DeleteSelected and DeleteShape.
std::vector<TCase> RepaintOnce(int captions);
// A drop's release, a placing release and DeleteSelected beside a repaint of everything.
std::vector<TCase> Releases(QSize picture, int captions);
TCase SetSelectedText(int captions);
TCase DeleteFirst(int captions);
// One restyle of the selected caption (with its repaint), and one repaint alone, with N captions.
TCase RestyleSelected(int captions);
TCase RedrawOnce(int captions);

// Copies of one 1920 x 1080 picture into another: as the project allocates two bitmaps one
// after the other, and between raw buffers whose offset modulo 4096 is chosen (the destination
// `offset` bytes past the source). `rows` copies a rectangle one pixel narrower, row by row.
TCase CopyBetweenBitmaps(bool rows, TCounters* counters);
TCase CopyAtOffset(int offset, bool rows);
// As the toolkit allocates two such pictures one after the other (for comparison only).
TCase CopyBetweenQImages(bool rows, TCounters* counters);

// One undo and one redo: of a nudge and of a deletion in the middle of the list, by the history
// alone; and the host's Undo() and Redo(), each with its repaint, beside two repaints alone.
TCase UndoNudgeStep(int captions);
TCase UndoDeleteStep(int captions);
TCase UndoPublic(int captions);
TCase RedrawTwice(int captions);

// Heap bytes per caption for N distinct captions, drawn once.
double HeapBytesPerCaption(int captions);
// The number of text draws that fell back to QPainter::drawText so far.
double TextFallbacks();

} // namespace bench
