/*
 * Lets the user choose a system printer or a PDF file, with paper size and orientation, and puts
 * the choice on the caller's QPrinter. The constructor loads the printer's settings into the
 * widgets, a change of printer refills the paper list, and accept() writes the widgets back. The
 * printer combo's item data ties these together: a printer's name, or an empty string for the PDF
 * file.
 */
#include "platform/framework/print_setup_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Paper sizes for a PDF file, which takes any.
const QPageSize::PageSizeId kFileSizes[] = {
    QPageSize::A3,     QPageSize::A4,    QPageSize::A5,        QPageSize::B5,
    QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid,
};

class PrintSetupDialog : public QDialog {
public:
    PrintSetupDialog(QPrinter* pPrinter, QWidget* parent) : QDialog(parent), m_pPrinter(pPrinter) {
        setWindowTitle(tr("Print Setup"));
        m_printer->setObjectName("printer");
        m_paper->setObjectName("paperSize");
        // The system's printers by name; the empty name is the PDF file.
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            m_printer->addItem(info.printerName(), info.printerName());
        m_printer->addItem(tr("Print to File (PDF)"), QString());
        const bool toFile = pPrinter->outputFormat() == QPrinter::PdfFormat;
        m_printer->setCurrentIndex(
            m_printer->findData(toFile ? QString() : pPrinter->printerName()));
        // The printer must be selected by now, since FillPaperSizes reads it from the combo. The
        // signal is connected only afterwards, so this first list is matched against the printer's
        // own size and not an empty combo's.
        FillPaperSizes(pPrinter->pageLayout().pageSize());
        const bool landscape = pPrinter->pageLayout().orientation() == QPageLayout::Landscape;
        (landscape ? m_landscape : m_portrait)->setChecked(true);
        // The size is copied out before FillPaperSizes clears the combo, so the paper chosen so
        // far carries over to the new printer.
        connect(m_printer, &QComboBox::currentIndexChanged, this,
                [this] { FillPaperSizes(m_paper->currentData().value<QPageSize>()); });
        Lay();
    }

    // The choices go to the printer only now, so Cancel leaves it as it was.
    void accept() override {
        const QString name = m_printer->currentData().toString();
        if (name.isEmpty()) {
            m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
            m_pPrinter->setResolution(kAfxPdfResolution);
        } else {
            m_pPrinter->setOutputFormat(QPrinter::NativeFormat);
            m_pPrinter->setPrinterName(name);
        }
        // Set after the format and name, so that they apply to the printer just chosen.
        m_pPrinter->setPageSize(m_paper->currentData().value<QPageSize>());
        m_pPrinter->setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape
                                                                : QPageLayout::Portrait);
        QDialog::accept();
    }

private:
    // The sizes the chosen printer takes, keeping the current one if it can.
    void FillPaperSizes(const QPageSize& current) {
        QList<QPageSize> sizes;
        const QString name = m_printer->currentData().toString();
        if (!name.isEmpty())
            sizes = QPrinterInfo::printerInfo(name).supportedPageSizes();
        // The PDF file is not queried, and a printer may report no sizes; both get kFileSizes.
        if (sizes.isEmpty()) {
            for (QPageSize::PageSizeId id : kFileSizes)
                sizes << QPageSize(id);
        }
        m_paper->clear();
        int selected = 0;
        // count() before addItem is the index this size will get. With A4 current and the PDF file
        // chosen, A3 takes 0 and A4 matches at 1, so 1 is selected; without a match the first size
        // is.
        for (const QPageSize& size : sizes) {
            if (size.isEquivalentTo(current))
                selected = m_paper->count();
            m_paper->addItem(size.name(), QVariant::fromValue(size));
        }
        m_paper->setCurrentIndex(selected);
    }

    // The widgets start without a parent; these layouts hand them to the group boxes and so to the
    // dialog, which deletes them. The radio buttons exclude one another because they share
    // orientationBox as parent.
    void Lay() {
        auto* printerBox = new QGroupBox(tr("Printer"));
        auto* printerForm = new QFormLayout(printerBox);
        printerForm->addRow(tr("&Name:"), m_printer);
        auto* paperBox = new QGroupBox(tr("Paper"));
        auto* paperForm = new QFormLayout(paperBox);
        paperForm->addRow(tr("Si&ze:"), m_paper);
        auto* orientationBox = new QGroupBox(tr("Orientation"));
        auto* orientation = new QVBoxLayout(orientationBox);
        orientation->addWidget(m_portrait);
        orientation->addWidget(m_landscape);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // accept() is virtual, so OK runs the override above.
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(printerBox);
        layout->addWidget(paperBox);
        layout->addWidget(orientationBox);
        layout->addWidget(buttons);
    }

    // Borrowed from the caller; m_printer is only the list to choose from.
    QPrinter* m_pPrinter;
    QComboBox* m_printer = new QComboBox;
    QComboBox* m_paper = new QComboBox;
    QRadioButton* m_portrait = new QRadioButton(tr("P&ortrait"));
    QRadioButton* m_landscape = new QRadioButton(tr("L&andscape"));
};

} // namespace

BOOL AfxDoPrintSetup(QPrinter* pPrinter, QWidget* parent) {
    PrintSetupDialog dialog(pPrinter, parent);
    return dialog.exec() == QDialog::Accepted;
}
