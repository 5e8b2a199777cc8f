// Boxes that take a number: read by the strict reader (a stray unit or
// letter is an error, not ignored), and marked when wrong with the
// catalogue's message in a red frame, the tooltip and the line beside the
// box, so that a bad box never reaches a computation.
#pragma once

#include <QString>
#include <optional>

#include "engine/errors.h"

class QLabel;
class QLineEdit;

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

}  // namespace velmora::workbench
