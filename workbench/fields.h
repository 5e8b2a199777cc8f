// Boxes that take a number: read by the strict reader (a stray unit or
// letter is an error, not ignored), and marked when wrong with the
// catalogue's message in a red frame, the tooltip and the line beside the
// box, so that a bad box never reaches a computation.
#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>
#include <string_view>

#include "analysis/core/quantity_text.h"
#include "engine/errors.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace velmora::workbench {

// The number in the box, trimmed; nothing where the text is not one whole
// finite number.
std::optional<double> fieldNumber(const QLineEdit* box);

// Whether the box holds only blanks.
bool fieldBlank(const QLineEdit* box);

// Marks the box as wrong with the message (empty: as fine), and shows the
// message in `beside` where given. The box's own tooltip comes back once
// it is fine again.
void markField(QLineEdit* box, const QString& message, QLabel* beside = nullptr);

// Whether the box is marked wrong.
bool fieldMarked(const QLineEdit* box);

// Reads a box, marking it when it holds something that is not a finite
// number: `unreadable` is the kind for text without a number (with `name`
// for its "{}", if it has one). A blank box reads as nothing and is left
// unmarked: whether a blank is allowed is the computation's business.
std::optional<double> checkedNumber(QLineEdit* box, ErrorKind unreadable, const QString& name = {},
                                    QLabel* beside = nullptr);

// Says beside the box (without marking it wrong) where it holds a roughness
// outside the range engineers use; true then. Call after checkedNumber.
bool noteUnusualRoughness(const QLineEdit* box, QLabel* beside);

// Greys results that no longer belong to the inputs (a refused input), or
// brings them back; `line`, where given, says whose they are.
void showStale(QWidget* results, bool stale, QLabel* line = nullptr);

// The results grid: "name：" and its value side by side, `perColumn` rows to
// a column pair, from the grid's top row; each value a selectable label
// named "result_<key>". The values by key.
QHash<QString, QLabel*> addResultRows(QGridLayout* grid, const std::vector<std::pair<const char*, QString>>& rows,
                                      int perColumn, int valueWidth);

// A unit as people write it: "m3/s" as m³/s, "m/s2" as m/s².
QString unitText(std::string_view unit);

// The window holds every page, and a test or a style finds a widget by its
// name: the page's widgets (those named) carry its key before theirs, so
// that no two pages share one.
void ownNames(QWidget* page, const QString& prefix);

// A number as the library writes its kind (analysis/core/number_text.h),
// followed by its unit as set where one is given: "1.2340 m", "0.0003129".
QString quantity(Quantity kind, double value, std::string_view unit = {});
// A typed value, or one stepped from typed ones: "2000 m", "0.6".
QString typedQuantity(Quantity kind, double value, std::string_view unit = {});

// Each line of a text shown alone with its first letter a capital (the
// library's English phrases start lower-case to stand inside a line).
QString sentences(const QString& text);

// The line under a group of boxes or results that says what is wrong, in
// the one red every page uses; hidden until it has something to say.
QLabel* messageLine(QWidget* parent, const QString& objectName = {});

}  // namespace velmora::workbench
