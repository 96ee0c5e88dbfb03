#include "Edits.h"

#include <QValidator>

namespace {

bool IsLineBreak(QChar c) {
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Runs after every change of the text, with the cursor behind what was just inserted. The
// text never keeps a line break, so all breaks it holds came with that insertion: the part
// of it from its first break up to the cursor is dropped.
class TFirstLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (IsLineBreak(input[i])) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (first < 0)
            return Acceptable;
        // A text set with breaks after the cursor keeps only its first line.
        input = last < pos ? input.left(first) + input.mid(pos) : input.left(first);
        pos = static_cast<int>(first);
        return Acceptable;
    }
};

} // namespace

void TakeFirstLineOnly(QLineEdit* Edit) {
    Edit->setValidator(new TFirstLineValidator(Edit));
}
