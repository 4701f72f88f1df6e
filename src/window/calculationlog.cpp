#include "window/calculationlog.h"

#include "model/editing.h"

#include <QString>
#include <QTextEdit>

void ApplyLogFontSize(QTextEdit& log, const QString& sizeText)
{
    const std::optional<int> size = LogFontSize(sizeText);
    if (!size)
        return;
    QFont font = log.font();
    font.setPointSizeF(*size);
    log.setFont(font);
}
