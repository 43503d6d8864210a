// Thumbnail buttons of the selective painter and the texture chooser built
// from them. A thumbnail shows nothing, a checkerboard, a 16-bit RGB image
// or a texture slot of the core as its icon, rendered only when what it
// shows changes.
#pragma once

#include <QPushButton>
#include <QWidget>
#include <vector>

#include "gui/helper.h"

class CSePa_Thumbnail : public QPushButton {
    Q_OBJECT
public:
    enum EState { eNONE = 0, eEMPTY = 1, eCHECKER = 2, eIMAGE = 3, eTEXTURE = 4 };

    explicit CSePa_Thumbnail(bool checkerWhenEmpty = true, QWidget* parent = nullptr);

    void SetEmpty();
    void SetImage(const Helper::SImageBufferRef& image);
    void SetTexture(int id, bool selected);
    void Refresh();

    int WantedState() const { return m_iWantedState; }
    int ShownState() const { return m_iShownState; }
    int TextureId() const { return m_iTextureId; }
    bool IsSelected() const { return m_bSelected; }
    // Number of icons rendered so far (a repeated request renders nothing).
    int RenderCount() const { return m_iRenders; }

private:
    void RenderEmpty();
    void RenderChecker();
    void RenderImage();
    void RenderTexture();
    void SetIconImage(const QImage& image);

    bool m_bCheckerWhenEmpty = true;
    int m_iShownState = eNONE;
    int m_iWantedState = eEMPTY;
    bool m_bSelected = false;
    int m_iTextureId = -1;
    Helper::SImageBufferRef m_Image;
    int m_iRenders = 0;
};

// The texture chooser: one thumbnail per texture slot from 800 on.
class CSePa_Selector : public QWidget {
    Q_OBJECT
public:
    // `count` thumbnails of `iconSize` pixels in rows of `columns`.
    explicit CSePa_Selector(int count = 64, int columns = 8, int iconSize = 64, QWidget* parent = nullptr);

    // Shows slots 800 + i (up to 863), framing selectedId; thumbnails
    // beyond the last slot are emptied and disabled.
    void Fill(int selectedId);
    int Count() const { return int(m_Thumbnails.size()); }
    CSePa_Thumbnail* Thumbnail(int i) const { return m_Thumbnails.at(size_t(i)); }

signals:
    void SigTextureSelected(int textureId);
    void SigClose();

public slots:
    void OnThumbnailSelected(int index);

private:
    std::vector<CSePa_Thumbnail*> m_Thumbnails;
};
