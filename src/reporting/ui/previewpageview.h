#pragma once

#include <QWidget>

struct RenderedReport;

// One rendered page on screen, as a sheet of paper on a grey desk, at a zoom factor (1 is the
// paper's real size on this screen).
class PreviewPageView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int Margin = 16;

    explicit PreviewPageView(const RenderedReport& report, QWidget* parent = nullptr);

    int page() const { return m_page; }
    void setPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Screen pixels per millimetre at zoom 1.
    double pixelsPerMm() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const RenderedReport& m_report;
    int m_page = 0;
    double m_zoom = 1;
};
