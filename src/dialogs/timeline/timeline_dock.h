// The undo timeline: a horizontal strip of the undo levels, oldest on the
// left, each a framed 160 x 120 thumbnail titled with its time, with a
// button to load and one to delete the level. Hovering a thumbnail shows a
// large picture of the level over the main window. The dock also prunes the
// oldest levels when the configured count or disk reserve is exceeded.
// GUI thread only.
#pragma once

#include <QDockWidget>
#include <QString>
#include <cstdint>
#include <vector>

class QCloseEvent;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class HDRExposureLabel;

// What the dock needs of the main window.
class ITimelineHost {
public:
    virtual ~ITimelineHost() = default;
    virtual QString UserFolder() const = 0;
    // Writes the current state as a new level (may add a point).
    virtual void SaveUndoPoint() = 0;
    // Loads level n into the window; false when the level could not be
    // loaded (the open project then stays).
    virtual bool LoadUndoPoint(int level) = 0;
    virtual int UndoLevel() const = 0;
    virtual void SetUndoLevel(int level) = 0;
    virtual void SyncTimelineWindow() = 0;
    virtual int ChangeCounter() const = 0;
    virtual void HoverPreviewSize(int* width, int* height) const = 0;
    virtual QRect MainWindowGeometry() const = 0;
    // Free space of the user folder's disk in GB; -1 when unknown.
    virtual double FreeDiskSpaceGB() const = 0;
    // The option "always ask safety questions".
    virtual bool AskSafetyQuestions() const = 0;
    // A failure the user should learn of (a level folder that could not be
    // deleted or renamed).
    virtual void ReportError(const QString& text) = 0;
    // Progress of the removal of old levels (fraction 0..1).
    virtual void RemovalProgress(float fraction) { (void)fraction; }
};

class HDRTimelineDockWidget : public QDockWidget {
    Q_OBJECT
public:
    HDRTimelineDockWidget(const QString& title, QWidget* parent, ITimelineHost* host,
                          Qt::WindowFlags flags = Qt::WindowFlags());

    // A 16-bit RGB thumbnail (width x height) for level n.
    void AddUndoPoint(const uint16_t* thumbnail, int width, int height, int level, const QString& text,
                      bool updateTitle);
    // Deletes level i from disk and the strip; false when a folder could not
    // be deleted or renamed (reported; the strip then shows what is on disk).
    bool RemoveUndoPoint(int level);
    void Clear();
    void ClearSelection();
    void SelectUndoPoint(int index);
    int GetUndoPointCount() const { return int(m_vLabels.size()); }
    void UpdateTitle();
    double GetUndoDiskUsage() const;
    int CalcUndoPointsToRemove(int maxCount, double reserveGB) const;
    // Removes the oldest levels while the limits are exceeded; the number removed.
    int RemoveOldestUndoPoints(int maxCount, double reserveGB, int expected);
    void AdjustSizeIfFloating(bool flag);

    int HighestIndex() const { return m_iHighestIndex; }
    void SetHighestIndex(int index) { m_iHighestIndex = index; }
    // Set just before a level is loaded: the Clear of the new project inside
    // the load then keeps the points.
    void SetSwitching(bool on) { m_bSwitching = on; }
    bool IsSwitching() const { return m_bSwitching; }

    // The hover text of point i, built from its current folder.
    QString HoverText(int index) const;
    QString PointText(int index) const;
    HDRExposureLabel* Thumbnail(int index) const;
    QPushButton* LoadButton(int index) const;
    QPushButton* DeleteButton(int index) const;
    QGroupBox* Frame(int index) const;
    bool IsSelected(int index) const;
    QScrollArea* ScrollArea() const { return m_pScrollArea; }
    // Where the hover picture of point i is shown (global position).
    QPoint HoverPosition() const;

    // Rebuilds the strip from the level folders on disk (thumbnails and
    // dates), after a failure left them out of step.
    void RebuildFromDisk();

signals:
    void SigClosed();

public slots:
    void labelEntered();
    void labelLeft();
    void loadButtonClicked();
    void deleteButtonClicked();
    void labelClicked();
    void labelDoubleClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void removeEntry(int index);
    void deleteAllEntries();
    void loadLevel(int index, int threshold);
    int indexOfSender() const;

    ITimelineHost* m_pHost;
    QString m_strBaseTitle;
    int m_iHighestIndex = -1;
    bool m_bSwitching = false;
    QHBoxLayout* m_pRowLayout = nullptr;
    QWidget* m_pContent = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    std::vector<HDRExposureLabel*> m_vLabels;
    std::vector<QPushButton*> m_vLoadButtons;
    std::vector<QPushButton*> m_vDeleteButtons;
    std::vector<QGroupBox*> m_vFrames;
    std::vector<QString> m_vTexts;
};
