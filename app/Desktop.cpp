#include "Desktop.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QLibraryInfo>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>

void SetDesktopId(const QString& DesktopId) {
    // Qt takes the X11 window class from the application name, the Wayland app id from the
    // desktop file name.
    QCoreApplication::setApplicationName(DesktopId);
    QGuiApplication::setDesktopFileName(DesktopId);
}

namespace {

struct TIconFile {
    QString Path;
    QSize Size;
    QPixmap Pixmap; // decoded on first use
};

// The PNG files under Folder, one for each size, the smallest first.
QList<TIconFile> IconFiles(const QString& folder) {
    QList<TIconFile> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Told the format, the reader reads the file itself (its header only, for the size)
        // instead of first loading every image format plugin to ask which recognises it.
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        if (const QSize size = reader.size(); size.isValid())
            files.append({path, size, {}});
    }
    // The path orders files of the same size.
    const auto order = [](const TIconFile& f) {
        return std::make_tuple(qint64(f.Size.width()) * f.Size.height(), f.Size.width(), f.Path);
    };
    std::sort(files.begin(), files.end(),
              [&order](const TIconFile& a, const TIconFile& b) { return order(a) < order(b); });
    files.erase(
        std::unique(files.begin(), files.end(),
                    [](const TIconFile& a, const TIconFile& b) { return a.Size == b.Size; }),
        files.end());
    return files;
}

// Icon files found when the icon is first asked about, known by their sizes and decoded only
// when a size is asked for: a platform that shows no window icon (Wayland takes it from the
// desktop entry) never reads them. A window icon is shown in its normal mode only; every
// mode and state gets the same images.
class TResourceIconEngine : public QIconEngine {
public:
    explicit TResourceIconEngine(QString folder) : FFolder(std::move(folder)) {}

    QIconEngine* clone() const override { return new TResourceIconEngine(*this); }
    QString key() const override { return QStringLiteral("TResourceIconEngine"); }
    bool isNull() override { return Files().isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const TIconFile& file : Files())
            sizes.append(file.Size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (Files().isEmpty())
            return {};
        const QSize best = Best(size).Size;
        return best.width() <= size.width() && best.height() <= size.height()
                   ? best
                   : best.scaled(size, Qt::KeepAspectRatio);
    }

    // The smallest image at least as large as Size, else the largest, scaled down to fit.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (Files().isEmpty())
            return {};
        TIconFile& file = Best(size);
        if (file.Pixmap.isNull()) {
            QImageReader reader(file.Path, "png");
            reader.setAutoDetectImageFormat(false);
            file.Pixmap = QPixmap::fromImage(reader.read());
        }
        if (file.Pixmap.width() <= size.width() && file.Pixmap.height() <= size.height())
            return file.Pixmap;
        return file.Pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        QPixmap image = pixmap(rect.size() * ratio, mode, state);
        image.setDevicePixelRatio(ratio);
        const QSize shown = image.deviceIndependentSize().toSize();
        painter->drawPixmap(
            QRect(QPoint(), shown).translated(rect.center() - QRect(QPoint(), shown).center()),
            image);
    }

private:
    TResourceIconEngine(const TResourceIconEngine&) = default;

    QList<TIconFile>& Files() {
        if (!FFound) {
            FFiles = IconFiles(FFolder);
            FFound = true;
        }
        return FFiles;
    }

    TIconFile& Best(const QSize& size) {
        for (TIconFile& file : Files()) // ordered from the smallest
            if (file.Size.width() >= size.width() && file.Size.height() >= size.height())
                return file;
        return Files().back();
    }

    QString FFolder;
    QList<TIconFile> FFiles;
    bool FFound = false;
};

} // namespace

QIcon ResourceIcon(const QString& Folder) {
    return QIcon(new TResourceIconEngine(Folder));
}

bool InstallQtTranslation(const QString& Language) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + Language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
