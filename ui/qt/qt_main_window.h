#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QMap>

#include "ui/lumora_app.h"
#include "ui/main_window_routes.h"
#include "ui/qt/qt_dialog_services.h"

class Ipv4AddressField;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class SpokenNotice;

// The main window on Qt: the widgets the template builder makes, seen by
// the handlers through the view, with the window's events routed to them.
class QtMainWindow final : public QDialog, public MainWindowHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QtMainWindow)
public:
    explicit QtMainWindow(QWidget* parent = nullptr);
    ~QtMainWindow() override;

    // --- MainWindowHost ----------------------------------------------------
    DialogServices& Dialogs() override { return *dialogs_; }
    void Attach(MainDialog& dialog) override { dialog_ = &dialog; }
    void Show() override;
    void RunModal() override { exec(); }
    // Tests put their own boxes in place of the real ones.
    void SetDialogs(DialogServices& dialogs) { dialogs_ = &dialogs; }

    // --- MainView ----------------------------------------------------------
    void DeleteAllRows(int table) override;
    void AppendRow(int table, const std::vector<std::string>& cells) override;
    int RowCount(int table) const override;
    std::string CellText(int table, int row, int column) const override;
    int SelectedRow(int table) const override;
    int CurrentRow(int table) const override;
    void SelectRow(int table, int row) override;
    void ShowSortOrder(int table, SortOrder order) override;
    void SetCellTip(int table, int row, int column, const std::string& tip) override;
    void CopyText(const std::string& text) override;
    void SetAddress(int field, uint32_t address) override;
    void BlankAddress(int field) override;
    bool IsAddressBlank(int field) const override;
    void AddressParts(int field, int (&parts)[4]) const override;
    void FocusAddressPart(int field, int part) override;
    void SetItems(int list, const std::vector<std::string>& items) override;
    int ItemCount(int list) const override;
    std::string ItemText(int list, int index) const override;
    int ChosenItem(int list) const override;
    void ChooseItem(int list, int index) override;
    void SetEnabled(int control, bool enabled) override;
    bool IsEnabled(int control) const override;
    void Focus(int control) override;
    void SetBusy(bool busy) override;
    void ShowProgress(const std::string& text, int64_t expectedMilliseconds) override;
    void EndProgress() override;
    void ShowNotice(const std::string& text) override;
    void Announce(const std::string& text) override;
    void EndWindow(bool accepted) override;

    // The controls, for the tests of what only real widgets show.
    QTableWidget* deviceTable = nullptr;
    QTableWidget* volumeTable = nullptr;
    Ipv4AddressField* addressField = nullptr;
    Ipv4AddressField* netmaskField = nullptr;
    Ipv4AddressField* gatewayField = nullptr;
    QComboBox* dhcpChoice = nullptr;
    QComboBox* driveLetterChoice = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* configButton = nullptr;
    QPushButton* applyButton = nullptr;
    QPushButton* connectButton = nullptr;
    QPushButton* disconnectButton = nullptr;
    QPushButton* exitButton = nullptr;
    QPushButton* aboutButton = nullptr;
    QLabel* progressText = nullptr;
    QProgressBar* progressBar = nullptr;
    SpokenNotice* spokenNotice = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindControls();
    void SetUpTables();
    void RouteEvents();
    void Route(int control, ControlEvent event, int index = -1);
    QWidget* Control(int id) const;
    QTableWidget* Table(int id) const;
    Ipv4AddressField* Field(int id) const;
    QComboBox* List(int id) const;
    bool TableClickEnds(QEvent* event);
    // Has the progress line's text said when it appears or changes.
    void SayLine(const QString& text);
    void ShowTableMenu(int table, const QPoint& where, int row, bool byKeyboard);

    QMap<int, QWidget*> controls_;
    QtDialogServices qtDialogs_;
    DialogServices* dialogs_;
    MainDialog* dialog_ = nullptr;
    // A left press on the device table's rows, waiting for its release.
    bool tablePressed_ = false;
    int pressedRow_ = -1;
    int busyDepth_ = 0;
    // The control disabled with the focus, and the widget the focus went on to.
    struct ParkedFocus {
        int control = 0;
        QWidget* heldBy = nullptr;
    };
    ParkedFocus parkedFocus_;
    QTimer* progressTimer_ = nullptr;
    QElapsedTimer progressStarted_;
    int64_t progressExpected_ = 1;
};
