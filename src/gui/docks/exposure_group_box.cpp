/*
 * Shows one exposure and turns clicks and slider moves into signals that carry its pointer. The
 * constructor builds an empty, disabled box, and SetExposure fills it from the model without
 * passing those values back as edits. The handlers further down read the control that was used and
 * emit; none of them changes the exposure. For thumbnail clicks and deletion the dock host is
 * first asked to clear the display toggle, so its state is settled when the signal goes out.
 */
#include "gui/docks/exposure_group_box.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "gui/docks/exposure_dock_host.h"
#include "gui/exposure_label.h"
#include "gui/frame_host.h"
#include "gui/helper.h"
#include "gui/hdr_slider.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

HDRExposureGroupBox::HDRExposureGroupBox(QWidget* parent) : QGroupBox(parent) {
    // QGroupBox emits clicked for user input but not for setChecked(), so SetExposure can set the
    // tick without running activateClicked.
    connect(this, &QGroupBox::clicked, this, &HDRExposureGroupBox::activateClicked);
    setMaximumWidth(260);
    m_bDisplayToggle = false;

    auto* outer = new QVBoxLayout(this);
    outer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->setContentsMargins(4, 5, 4, 5);
    outer->setSpacing(5);

    auto* pictures = new QHBoxLayout();
    pictures->setContentsMargins(0, 1, 0, 1);
    pictures->setSpacing(2);
    m_pColourLabel = new HDRExposureLabel(this);
    m_pColourLabel->setToolTip(Helper::RichToolTip(tr("tooltip Belichtungsreihenbild")));
    m_pWeightLabel = new HDRExposureLabel(this);
    m_pWeightLabel->setToolTip(Helper::RichToolTip(tr("tooltip Gewichtungsbild")));
    pictures->addWidget(m_pColourLabel);
    pictures->addWidget(m_pWeightLabel);
    connect(m_pColourLabel, &HDRExposureLabel::clicked, this, &HDRExposureGroupBox::labelClicked);
    connect(m_pWeightLabel, &HDRExposureLabel::clicked, this, &HDRExposureGroupBox::labelClicked);
    outer->addLayout(pictures);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    m_pMasterLabel = new QLabel(tr("Master"), this);
    m_pMasterLabel->hide();
    row->addWidget(m_pMasterLabel);
    m_pSyntheticCheckBox = new QCheckBox(tr("Synthetisch"), this);
    m_pSyntheticCheckBox->setToolTip(Helper::RichToolTip(tr("tooltip Synthetisch checkbox")));
    connect(m_pSyntheticCheckBox, &QCheckBox::clicked, this, &HDRExposureGroupBox::syntheticClicked);
    row->addWidget(m_pSyntheticCheckBox);
    m_pDeleteButton = new QPushButton(this);
    m_pDeleteButton->setIcon(QIcon::fromTheme(QStringLiteral("ExposureDelete"), QIcon()));
    m_pDeleteButton->setMaximumSize(18, 18);
    m_pDeleteButton->setToolTip(Helper::RichToolTip(tr("Bild entfernen")));
    connect(m_pDeleteButton, &QPushButton::clicked, this, &HDRExposureGroupBox::deleteClicked);
    row->addWidget(m_pDeleteButton, 0, Qt::AlignRight);
    outer->addLayout(row);

    m_pWeightSlider = new HDRSlider(this, tr("Globales Gewicht"), tr("schwach"), tr("stark"), tr("%"), 0, 100, 5, 1,
                                    false, QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    m_pWeightSlider->setToolTip(Helper::RichToolTip(tr("tooltip Global weight slider")));
    // m_pExposure is still null while the box is being built, so anything the slider reports
    // during the setup below is dropped by the handler.
    connect(m_pWeightSlider, &HDRSlider::valueUpdated, this, &HDRExposureGroupBox::sliderWeightValueChanged);
    m_pWeightSlider->setDefaultValue(50);
    m_pWeightSlider->setMinimumWidth(246);
    outer->addWidget(m_pWeightSlider);

    m_pExposureValueSlider =
        new HDRSlider(this, tr("Belichtungswert"), tr("dunkel"), tr("hell"), tr("%"), -100, 100, 10, 1, false,
                      QStringLiteral("stop:0 #0f0f0f, stop:1 #efefef"), false);
    m_pExposureValueSlider->setToolTip(Helper::RichToolTip(tr("tooltip EV slider")));
    m_pExposureValueSlider->setDefaultValue(0);
    connect(m_pExposureValueSlider, &HDRSlider::valueUpdated, this,
            &HDRExposureGroupBox::sliderSynExposureValueChanged);
    outer->addWidget(m_pExposureValueSlider);

    // Takes up its 80 pixels only until the first full SetExposure, which hides it for a null
    // exposure as well.
    m_pSpacer = new QWidget(this);
    m_pSpacer->setFixedHeight(80);
    outer->addWidget(m_pSpacer);

    m_pSyntheticCheckBox->hide();
    setCheckable(false);
    setChecked(false);
    setEnabled(false);
}

// Applies the tick to the controls right after the user's click, without waiting for a refill;
// SetExposure derives the same state from the model's Active flag.
void HDRExposureGroupBox::enableControls(bool on) {
    m_pDeleteButton->setEnabled(on);
    m_pWeightSlider->setEnabledSilent(on);
    m_pExposureValueSlider->setEnabledSilent(on);
}

// With thumbnailsOnly the title, sliders and m_pExposure stay as they are, so the caller has to
// pass the exposure already shown. A different one would put its pictures beside the old values.
void HDRExposureGroupBox::SetExposure(CExposure* exposure, bool thumbnailsOnly) {
    auto drawThumbnails = [this](CExposure* e) {
        // The pictures are requested at the labels' present size, so a label that changes size
        // needs another draw.
        m_pColourLabel->setPixmap(e->GetPixmap(m_pColourLabel->width(), m_pColourLabel->height()));
        m_pWeightLabel->setPixmap(e->GetWeightMapPixmap(m_pWeightLabel->width(), m_pWeightLabel->height()));
    };
    if (thumbnailsOnly) {
        if (exposure) drawThumbnails(exposure);
        return;
    }
    if (exposure) {
        show();
        // QGroupBox ignores setChecked() while it is not checkable, so this has to come first when
        // the box was empty before.
        setCheckable(true);
        setChecked(exposure->m_bActive);
        setEnabled(true);
        setTitle(exposure->GetFileName());
        m_pMasterLabel->setVisible(exposure->m_bMaster);
        m_pSyntheticCheckBox->setText(tr("Synthetisch"));
        m_pSyntheticCheckBox->setChecked(exposure->m_bSynthetic);
        m_pSyntheticCheckBox->hide();
        // Equals the Active flag just set. An inactive exposure still shows its pictures and
        // values, but its controls are disabled until the box is ticked again.
        const bool on = isChecked();
        // The master exposure gets no delete button.
        m_pDeleteButton->setVisible(!exposure->m_bMaster);
        m_pDeleteButton->setEnabled(on);
        for (HDRExposureLabel* l : {m_pColourLabel, m_pWeightLabel}) {
            l->show();
            l->setEnabled(on);
        }
        drawThumbnails(exposure);
        for (HDRSlider* s : {m_pWeightSlider, m_pExposureValueSlider}) {
            s->show();
            s->setEnabledSilent(on);
        }
        // Set from the model without a report, and remembered as reported: a
        // later change by the user back to an earlier value still reports.
        m_pWeightSlider->setValueFSilent(exposure->m_fGlobalWeight);
        m_pExposureValueSlider->setValueFSilent(exposure->m_fExposureValue);
    } else {
        hide();
        setCheckable(false);
        setChecked(false);
        setEnabled(false);
        setTitle(QString());
        m_pMasterLabel->hide();
        m_pSyntheticCheckBox->setChecked(false);
        m_pColourLabel->clear();
        m_pWeightLabel->clear();
    }
    m_pSpacer->hide();
    // Held without ownership and sent along with every later edit, so the box must be refilled or
    // emptied when the series drops this exposure.
    m_pExposure = exposure;
}

void HDRExposureGroupBox::SetLabelHighlights(bool colour, bool weight) {
    m_pColourLabel->SetSelected(colour);
    m_pWeightLabel->SetSelected(weight);
}

// The box has already flipped its tick when this runs, while the model still counts the exposure
// as active. With two active exposures the count is 2 and unticking one is reported; with one left
// the count is 1, the tick is put back and nothing is emitted.
void HDRExposureGroupBox::activateClicked(bool on) {
    // The last active exposure stays active: a series without one has no result.
    if (!on) {
        const CExposureSeries* series = CExposureSeries::GetCurrent();
        if (series && series->GetActiveCount() == 1) {
            const QSignalBlocker block(this);
            setChecked(true);
            return;
        }
    }
    emit activateExposure(m_pExposure, on);
    enableControls(on);
}

void HDRExposureGroupBox::syntheticClicked() {
    if (!m_pExposure) kfexposure::ExposureDockHost().RefreshExposureDock();
    emit syntheticExposure(m_pExposure);
}

void HDRExposureGroupBox::deleteClicked() {
    // Clears the display toggle through the host before the signal, so a slot that reads
    // DisplayToggle() does not see the state of an earlier thumbnail click.
    kfexposure::ExposureDockHost().RefreshExposureDock();
    emit deleteExposure(m_pExposure);
}

// sender() tells the two thumbnails apart, so a direct call, which has no sender, does nothing.
void HDRExposureGroupBox::labelClicked() {
    if (!m_pExposure) return;
    QObject* from = sender();
    if (from == m_pColourLabel) {
        // Has to precede the assignment: an installed host clears m_bDisplayToggle here and would
        // otherwise wipe the new value.
        kfexposure::ExposureDockHost().RefreshExposureDock();
        // An unselected thumbnail gives true and a selected one false, which lets the receiver
        // tell switching a picture on from switching it off.
        m_bDisplayToggle = !m_pColourLabel->m_bSelected;
        emit displayExposureColour(m_pExposure);
    } else if (from == m_pWeightLabel) {
        kfexposure::ExposureDockHost().RefreshExposureDock();
        m_bDisplayToggle = !m_pWeightLabel->m_bSelected;
        emit displayExposureWeightmap(m_pExposure);
    }
}

void HDRExposureGroupBox::sliderWeightValueChanged() {
    if (m_pExposure) emit globalWeightChanged(m_pExposure, m_pWeightSlider->getValueF());
}

void HDRExposureGroupBox::sliderSynExposureValueChanged() {
    if (m_pExposure && sender() == m_pExposureValueSlider)
        emit synExposureValueChanged(m_pExposure, m_pExposureValueSlider->getValueF());
}

void HDRExposureGroupBox::showEvent(QShowEvent* event) {
    // Runs on the first show only; a style change after that does not reach the master label from
    // here.
    if (!m_bStyled) {
        m_pMasterLabel->setStyleSheet(
            GUI::FrameHost().ReplaceStyleTags(QStringLiteral("font-weight: bold; color: #STYLE_TEXTCOLOR+2;")));
        m_pSpacer->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
        adjustSize();
        m_bStyled = true;
    }
    QGroupBox::showEvent(event);
}
