#include "window/calculationlog.h"

#include <QString>
#include <QTextEdit>

void ApplyLogFontSize(QTextEdit& log, const QString& sizeText)
{
    bool ok = false;
    const int size = sizeText.toInt(&ok);
    if (!ok || size <= 0)
        return;
    QFont font = log.font();
    font.setPointSizeF(size);
    log.setFont(font);
}
