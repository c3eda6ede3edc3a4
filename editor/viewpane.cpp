// Until the editing view is part of the editor, a drawing window shows its drawing through a
// small stand-in: the sheet and every object drawn once at one pixel per unit and shown fitted
// into the window, with the cursor position in the status bar. It has no commands of its own
// and no lock.
#include "editor/viewpane.h"

#include <QMouseEvent>
#include <QPainter>

#include "drawing/drawmode.h"
#include "editor/shell/editordoc.h"
#include "platform/raster/devicecontext.h"
#include "platform/raster/qtimage.h"

namespace {

namespace raster = platform::raster;

// The sheet drawn once into a picture.
class CSheetPicture : public QWidget {
public:
    CSheetPicture(CEditorDoc& doc, CViewPaneShell& shell) : m_doc(doc), m_shell(shell) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Render() {
        CSize sheet;
        m_doc.GetSheetSize(&sheet);
        raster::PixelBuffer pixels(sheet.cx + 1, sheet.cy + 1, raster::kBlack);
        raster::DeviceContext dc(pixels);
        dc.SetPen(raster::Pen::Solid(raster::RGB(255, 255, 0)));
        dc.SetBrush(raster::Brush::None());
        dc.Rectangle({0, 0, sheet.cx, sheet.cy});
        CRect clip{0, 0, sheet.cx, sheet.cy};
        for (int n = 0; n <= m_doc.GetDepth(); ++n)
            if (CQarnObjList* list = m_doc.GetDataList(n))
                for (auto& obj : *list)
                    if (!obj->IsDeleted()) obj->Draw(dc, DRAW_SCREEN, 1, 1, &clip);
        m_image = raster::ToQImage(pixels);
        update();
    }

protected:
    // Where the sheet's picture lies in the window: fitted, centred.
    QRectF Placement() const {
        if (m_image.isNull()) return {};
        const qreal scale = std::min(
            1.0, std::min((width() - 8.0) / m_image.width(), (height() - 8.0) / m_image.height()));
        const QSizeF size(m_image.width() * scale, m_image.height() * scale);
        return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(Placement(), m_image);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QRectF at = Placement();
        if (at.isEmpty()) return;
        const QPointF p = (event->position() - at.topLeft()) * (m_image.width() / at.width());
        m_shell.SetStatusPosition({qRound(p.x()), qRound(p.y())});
    }

private:
    CEditorDoc& m_doc;
    CViewPaneShell& m_shell;
    QImage m_image;
};

class CNoCommands : public CCommandTarget {
public:
    bool OnCommand(int) override { return false; }
    bool OnUpdateCommand(CCmdUI&) override { return false; }
};

class CStandInPane : public CViewPane {
public:
    CStandInPane(CEditorDoc& doc, CViewPaneShell& shell)
        : m_picture(new CSheetPicture(doc, shell)) {}
    QWidget* Widget() override { return m_picture; }
    CCommandTarget& Commands() override { return m_commands; }
    void InitialUpdate() override { m_picture->Render(); }
    void Update() override { m_picture->Render(); }
    bool RefusedByConflict() override { return false; }

private:
    CSheetPicture* m_picture;  // owned by the window it is put in
    CNoCommands m_commands;
};

}  // namespace

std::unique_ptr<CViewPane> MakeViewPane(CEditorDoc& doc, CViewPaneShell& shell) {
    return std::make_unique<CStandInPane>(doc, shell);
}
