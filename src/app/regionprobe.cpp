#include "app/regionprobe.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <windows.h>

namespace {

// Asks the system API and starts the control panel by its absolute path: no
// command interpreter and no search path are involved.
class WindowsRegionProbe : public RegionProbe
{
public:
    QString cultureName() override
    {
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
        const int length = GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
        if (length <= 1)
            return {};
        return QString::fromWCharArray(name, length - 1); // without the terminating null
    }

    void openRegionSettings() override
    {
        wchar_t folder[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return;
        const QString control = QDir(QString::fromWCharArray(folder, static_cast<int>(length)))
                                    .filePath(QStringLiteral("control.exe"));
        QProcess::startDetached(QDir::toNativeSeparators(control), {QStringLiteral("intl.cpl")});
    }
};

} // namespace

std::unique_ptr<RegionProbe> PlatformRegionProbe()
{
    return std::make_unique<WindowsRegionProbe>();
}

#else

std::unique_ptr<RegionProbe> PlatformRegionProbe()
{
    return nullptr;
}

#endif
