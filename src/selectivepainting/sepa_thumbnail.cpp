/*
 * Renders previews into button icons and arranges such buttons in a grid for choosing a texture.
 * The setters record a wanted state and the image or texture id behind it, and Refresh() compares
 * that with the shown state to decide whether to render. New content resets the shown state first,
 * since one state can stand for different content. The chooser gives its buttons their slot ids in
 * Fill() and reports the clicked one's id through a signal.
 */
#include "selectivepainting/sepa_thumbnail.h"

#include <QGridLayout>
#include <QIcon>
#include <QPainter>

#include "core/image_ops.h"
#include "core/mp_buffers.h"
#include "core/split_preview.h"
#include "core/views_compare.h"
#include "gui/frame_host.h"
#include "gui/image_buffer.h"
#include "operators/common/texture_content.h"
#include "operators/selective/selective_effects.h"

// Sets the wanted state without rendering; the icon appears once a setter or Refresh() runs.
CSePa_Thumbnail::CSePa_Thumbnail(bool checkerWhenEmpty, QWidget* parent)
    : QPushButton(parent), m_bCheckerWhenEmpty(checkerWhenEmpty) {
    m_iWantedState = checkerWhenEmpty ? eCHECKER : eEMPTY;
}

void CSePa_Thumbnail::SetEmpty() {
    m_iTextureId = -1;
    m_bSelected = false;
    m_Image.SetNull();
    m_iWantedState = m_bCheckerWhenEmpty ? eCHECKER : eEMPTY;
    Refresh();
}

void CSePa_Thumbnail::SetImage(const Helper::SImageBufferRef& image) {
    if (!image.IsValid()) {
        SetEmpty();
        return;
    }
    if (image.IsEqual(m_Image) && m_iTextureId == -1 && !m_bSelected) return;
    m_iWantedState = eIMAGE;
    m_bSelected = false;
    m_iTextureId = -1;
    m_Image = image;
    // eNONE differs from the wanted state, so Refresh() renders even when one image replaces
    // another and both states are eIMAGE.
    m_iShownState = eNONE;
    Refresh();
}

void CSePa_Thumbnail::SetTexture(int id, bool selected) {
    if (id < 0) {
        SetEmpty();
        return;
    }
    // The selection counts as content because its frame is painted into the icon itself, so the
    // same id with another selection is rendered again.
    if (id == m_iTextureId && selected == m_bSelected && !m_Image.data) return;
    m_iWantedState = eTEXTURE;
    m_iTextureId = id;
    m_bSelected = selected;
    m_Image.SetNull();
    m_iShownState = eNONE;
    Refresh();
}

void CSePa_Thumbnail::Refresh() {
    if (m_iWantedState == m_iShownState) return;
    const QSize s = iconSize();
    if (s.width() >= 10 && s.height() >= 10) {
        switch (m_iWantedState) {
            case eEMPTY: RenderEmpty(); break;
            case eCHECKER: RenderChecker(); break;
            case eIMAGE: RenderImage(); break;
            case eTEXTURE: RenderTexture(); break;
            default: break;
        }
    }
    m_iShownState = m_iWantedState;
}

void CSePa_Thumbnail::SetIconImage(const QImage& image) {
    const GUI::SThreadSafePixmap pixmap(&image);
    // A failed conversion leaves both the old icon and the render count untouched.
    if (pixmap.m_Pixmap.isNull()) return;
    setIcon(QIcon(pixmap.m_Pixmap));
    ++m_iRenders;
}

void CSePa_Thumbnail::RenderEmpty() {
    if (!icon().isNull()) setIcon(QIcon());
}

void CSePa_Thumbnail::RenderChecker() {
    QImage image(iconSize(), QImage::Format_ARGB32);
    if (!Helper::FillCheckerboard(image, 8, QColor::fromRgb(0x585858), QColor::fromRgb(0xA8A8A8))) return;
    SetIconImage(image);
}

void CSePa_Thumbnail::RenderImage() {
    if (!m_Image.IsValid()) return;
    const QSize fitted = Helper::FitToAspect(iconSize(), QSize(m_Image.width, m_Image.height));
    // Thrown outside the try block, so it reaches the caller, unlike a failed allocation, which
    // keeps the old icon.
    if (fitted.width() <= 0 || fitted.height() <= 0) throw Helper::CExceptionInvalidParameter();
    try {
        Helper::CRGB48Buffer scaled;
        scaled.Create(fitted);
        MP_MT_zoomPreviewPicture(float(fitted.width()), float(fitted.height()), float(fitted.width()),
                                 float(m_Image.width), float(m_Image.height), 0.0f, 0.0f, float(m_Image.width), float(m_Image.height), m_Image.data,
                                 scaled.Data());
        Helper::CARGB32Buffer argb;
        argb.Create(fitted);
        MP_UI_RGB16ToARGB32(fitted.width(), fitted.height(), scaled.Data(), argb.Data());
        // The QImage wraps the buffer's memory without copying it, so the icon has to be set
        // before argb goes out of scope.
        const QImage image(reinterpret_cast<const uchar*>(argb.Data()), fitted.width(), fitted.height(),
                           4 * fitted.width(), QImage::Format_ARGB32);
        SetIconImage(image);
    } catch (const std::bad_alloc&) {
        // The icon stays as it was.
    }
}

void CSePa_Thumbnail::RenderTexture() {
    if (m_iTextureId < 0) return;
    // Slots without an installed texture file get the program's own content.
    if (!MP_UI_GetTextureSlotData(m_iTextureId)) kf::textures::fillTextureSlot(m_iTextureId);
    const QSize s = iconSize();
    try {
        Helper::CARGB32Buffer argb;
        argb.Create(s);
        if (MP_UI_RenderTextureSlotPreview(s.width(), s.height(), argb.Data(), m_iTextureId) != 1) return;
        QImage image(reinterpret_cast<uchar*>(argb.Data()), s.width(), s.height(), 4 * s.width(),
                     QImage::Format_ARGB32);
        if (m_bSelected) {
            QPainter p(&image);
            p.setPen(QColor(Qt::red));
            const int w = s.width(), h = s.height();
            p.drawRect(0, 0, w - 1, h - 1);
            p.drawRect(1, 1, w - 2, h - 2);
            p.setPen(QColor::fromRgb(0x2E2E2E));
            p.drawRect(2, 2, w - 3, h - 3);
        }
        SetIconImage(image);
    } catch (const std::bad_alloc&) {
    }
}

CSePa_Selector::CSePa_Selector(int count, int columns, int iconSize, QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setSpacing(4);
    grid->setContentsMargins(6, 6, 6, 6);
    // The index is divided by the column count below, so zero must not get through. With 8
    // columns, thumbnail 10 goes to row 1, column 2.
    columns = std::max(1, columns);
    for (int i = 0; i < std::max(0, count); ++i) {
        // The parent widget owns the buttons; m_Thumbnails refers to them in index order.
        auto* t = new CSePa_Thumbnail(true, this);
        t->setIconSize(QSize(iconSize, iconSize));
        t->setFixedSize(iconSize + 8, iconSize + 8);
        t->setFlat(true);
        connect(t, &QPushButton::clicked, this, [this, i] { OnThumbnailSelected(i); });
        grid->addWidget(t, i / columns, i % columns);
        m_Thumbnails.push_back(t);
    }
}

void CSePa_Selector::Fill(int selectedId) {
    for (size_t i = 0; i < m_Thumbnails.size(); ++i) {
        const int id = SP_TEXTURE_FIRST_SLOT + int(i);
        CSePa_Thumbnail* t = m_Thumbnails[i];
        // With 64 slots from 800 on, index 63 gets id 863 and index 64 is emptied. Calling this
        // again is cheap: moving the selection renders just the old and the new selected
        // thumbnail.
        if (id < SP_TEXTURE_FIRST_SLOT + SP_TEXTURE_SLOT_COUNT) {
            t->SetTexture(id, id == selectedId);
            t->setEnabled(true);
        } else {
            t->SetEmpty();
            t->setEnabled(false);
        }
    }
}

void CSePa_Selector::OnThumbnailSelected(int index) {
    // The id is read at the time of the click. An index out of range sends SigClose without a
    // selection.
    if (index >= 0 && index < Count()) emit SigTextureSelected(m_Thumbnails[size_t(index)]->TextureId());
    emit SigClose();
}
