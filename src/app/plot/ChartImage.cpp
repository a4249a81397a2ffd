/*
 * Renders a QCustomPlot into an in-memory byte buffer as PNG, BMP, SVG or PDF, and writes those
 * bytes through WriteFileChecked. Save picks the format from the file's extension, while SaveAs
 * takes it as given. Both throw FileError before anything is written when the format is unknown or
 * rendering produced no bytes. PngBytes encodes an already grabbed pixmap into the same kind of
 * buffer.
 */
#include "app/plot/ChartImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <qcustomplot.h>

#include "core/results/ErrorCodes.h"
#include "core/util/CheckedFile.h"

namespace chart_image {

QString FormatOf(const QString& path) {
  // The suffix is lowercased, so "Chart.PNG" gives "png" and "chart.jpg" gives an empty format.
  const QString ext = QFileInfo(path).suffix().toLower();
  for (const char* f : {"png", "bmp", "svg", "pdf"})
    if (ext == QLatin1String(f)) return ext;
  return {};
}

QByteArray Render(QCustomPlot& plot, const QString& format, QSize size) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const int w = size.width(), h = size.height();
  // Raster formats go through a pixmap of exactly w by h pixels, while SVG and PDF paint the plot
  // through a QCPPainter at the same size. Any other format leaves the buffer empty.
  if (format == "png" || format == "bmp") {
    plot.toPixmap(w, h).save(&buffer, format == "png" ? "PNG" : "BMP");
  } else if (format == "svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Trendix chart"));
    QCPPainter painter(&svg);
    plot.toPainter(&painter, w, h);
  } else if (format == "pdf") {
    // One page the size of the chart, one point per pixel.
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("Trendix"));
    // With 72 dpi, an 800x600 chart gives an 800 by 600 point page.
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QCPPainter painter(&pdf);
    plot.toPainter(&painter, w, h);
  }
  return bytes;
}

void Save(QCustomPlot& plot, const QString& path, QSize size) { SaveAs(plot, path, FormatOf(path), size); }

void SaveAs(QCustomPlot& plot, const QString& path, const QString& format, QSize size) {
  if (format.isEmpty())
    throw trendix::FileError(path.toStdString(), "Unknown picture format (use .png, .bmp, .svg or .pdf)");
  const QByteArray bytes = Render(plot, format, size);
  // An empty result stops before writing, so an existing file at the path is left untouched.
  if (bytes.isEmpty()) throw trendix::FileError(path.toStdString(), "The picture could not be drawn");
  WritePicture(path, bytes);
}

void WritePicture(const QString& path, const QByteArray& bytes) {
  trendix::WriteFileChecked(path.toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())));
}

QByteArray PngBytes(const QPixmap& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

}  // namespace chart_image
