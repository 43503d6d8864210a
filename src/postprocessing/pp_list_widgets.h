// The three lists of the post-processing dock: the tone-mapping operators on
// offer, all other operators on offer (with the category filter in its
// context menu), and the stack of chosen operators, which the user checks and
// reorders. Also the clickable label of the radar.
#pragma once

#include <QAction>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <vector>

class HDRPostProcessingDockWidget;
class QMenu;

// After a move in the stack list, entry i is the row that the item now at
// row i occupied before the move. Rebuilt by every move.
extern QList<int> g_vStackDropOrder;

class HDRTonemappingListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit HDRTonemappingListWidget(QWidget* parent = nullptr);

    QAction* m_pAddAct = nullptr;
    QListWidgetItem* m_pContextItem = nullptr;

    // The menu a context request at the position would show, or null when it
    // shows none. The caller owns the menu.
    virtual QMenu* BuildContextMenu(const QPoint& pos);

signals:
    void contextItemAdd(QListWidgetItem* item);

public slots:
    virtual void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
};

class HDRPostProcessListWidget : public HDRTonemappingListWidget {
    Q_OBJECT
public:
    explicit HDRPostProcessListWidget(HDRPostProcessingDockWidget* dock);

    QMenu* BuildContextMenu(const QPoint& pos) override;

    HDRPostProcessingDockWidget* m_pDock = nullptr;
    QAction* m_pFilterAllAct = nullptr;
    QAction* m_pFilterEnhanceAct = nullptr;
    QAction* m_pFilterGeometryAct = nullptr;
    QAction* m_pFilterExposureAct = nullptr;
    QAction* m_pFilterColorizeAct = nullptr;
    QAction* m_pFilterSmoothAct = nullptr;
    QAction* m_pFilterArtisticAct = nullptr;
    QAction* m_pFilterMaskAct = nullptr;
    QAction* m_pFilterPanoramaAct = nullptr;
    QAction* m_pFilterNoneAct = nullptr;

signals:
    void contextFilterAll();
    void contextFilterEnhance();
    void contextFilterGeometry();
    void contextFilterExposure();
    void contextFilterColorize();
    void contextFilterSmooth();
    void contextFilterArtistic();
    void contextFilterMask();
    void contextFilterPanorama();
    void contextFilterNone();

public slots:
    void contextClick() override;
};

class _QListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit _QListWidget(QWidget* parent = nullptr);

    // The list's item pointers in row order, taken before a move.
    std::vector<QListWidgetItem*> TakeOrderSnapshot() const;
    // Records where each item came from (g_vStackDropOrder) and emits
    // orderChanged() when some row holds another item than before.
    void RecordStackOrder(std::vector<QListWidgetItem*> snapshot);
    // The menu a context request at the position would show. The caller owns it.
    QMenu* BuildContextMenu(const QPoint& pos);

    QListWidgetItem* m_pContextItem = nullptr;
    QAction* m_pActivateAct = nullptr;
    QAction* m_pDeactivateAct = nullptr;
    QAction* m_pFilterAllActivateAct = nullptr;
    QAction* m_pFilterAllToggleAct = nullptr;
    QAction* m_pFilterAllSingleAct = nullptr;
    QAction* m_pFilterAllDeactivateAct = nullptr;
    QAction* m_pCopyAct = nullptr;
    QAction* m_pResetAct = nullptr;
    QAction* m_pToTopAct = nullptr;
    QAction* m_pToBottomAct = nullptr;
    QAction* m_pRemoveAct = nullptr;
    QAction* m_pRemoveAllAct = nullptr;

signals:
    void orderChanged();
    void contextFilterAllActivate();
    void contextFilterAllToggle();
    void contextFilterAllSingle();
    void contextFilterAllDeactivate();
    void itemContextCopyClicked(QListWidgetItem* item);
    void itemContextResetClicked(QListWidgetItem* item);
    void itemContextRemoveClicked(QListWidgetItem* item);
    void itemContextRemoveAllClicked();

public slots:
    void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void moveContextItem(bool toTop);
};

// The radar picture: reports every press, whatever the button.
class _QRadarLabel : public QLabel {
    Q_OBJECT
public:
    explicit _QRadarLabel(QWidget* parent = nullptr) : QLabel(parent) {}
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};
