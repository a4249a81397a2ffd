#pragma once
#include <QByteArray>
#include <QSize>
#include <QString>

class QCustomPlot;
class QPixmap;

// Pictures of a chart, rendered straight into memory at the asked size
// (never through the clipboard or a file of another format) and written
// through the checked writer.
namespace chart_image {

// "png", "bmp", "svg" or "pdf" from a file name's extension (any case); empty
// for any other.
QString FormatOf(const QString& path);

// The chart drawn at `size` in `format`; empty on an unknown format.
QByteArray Render(QCustomPlot& plot, const QString& format, QSize size);

// Renders and writes `path` (its format from the extension). Throws
// trendix::FileError naming the path when the format is unknown or the
// write fails; an existing file is replaced only by a complete picture.
void Save(QCustomPlot& plot, const QString& path, QSize size);
// The same in a given format, whatever the name ends with.
void SaveAs(QCustomPlot& plot, const QString& path, const QString& format, QSize size);

// A picture already drawn into memory, written to `path` through the
// checked writer (throws trendix::FileError naming the path).
void WritePicture(const QString& path, const QByteArray& bytes);
// A grabbed pixmap as PNG bytes.
QByteArray PngBytes(const QPixmap& picture);

}  // namespace chart_image
