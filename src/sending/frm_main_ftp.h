#pragma once
// frmMainFTP: a small FTP browser over cFTP. The operator types server,
// user and password, connects (port 21), walks the remote directories,
// downloads and uploads files (each transfer ends with its duration),
// renames and deletes entries, creates directories, and chooses the mode
// and the transfer type. The last server, user and password are kept per
// user ("VEVARUrarovu", "Settings"); the password enciphered.

#include <QDialog>
#include <QString>
#include <memory>

class cFTP;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmMainFTP : public QDialog {
    Q_OBJECT
public:
    explicit frmMainFTP(QWidget* parent = nullptr);
    ~frmMainFTP() override;

    std::unique_ptr<cFTP> mFTP;

    QLineEdit* txtServer;
    QLineEdit* txtUser;
    QLineEdit* txtPassword;
    QLineEdit* TxtProxy;
    QLineEdit* TxtProxyPass;
    QRadioButton* optBin;
    QRadioButton* optAscii;
    QRadioButton* optActive;
    QRadioButton* optPassive;
    QPushButton* cmdConnect;
    QPushButton* cmdDisconnect;
    QLineEdit* TxtDir;
    QTreeWidget* lv;
    QPushButton* cmdDownload;
    QPushButton* cmdDelete;
    QPushButton* cmdRefresh;
    QPushButton* cmdUpload;
    QPushButton* cmdRename;
    QPushButton* cmdCreateDir;
    QProgressBar* pb;

    // The window's events, public so that a caller or a test can run them.
    void Form_Load();
    void Form_Unload();
    // The title's note while plain FTP is allowed; empty otherwise.
    QString AvisoSinTLS() const;
    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void cmdRefresh_Click();
    void lv_DblClick();
    void TxtDir_KeyPress(int KeyAscii);
    void cmdDownload_Click();
    void cmdUpload_Click();
    void cmdRename_Click();
    void cmdDelete_Click();
    void cmdCreateDir_Click();
    void mFTP_FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);
    // Refreshes the list from the server.
    void CargaListado();

    // The listed entry with that text (nullptr when none).
    QTreeWidgetItem* Entrada(const QString& texto) const;

    // The port of the connections (21; tests use their own server's).
    int Puerto = 21;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    bool EsDirectorio(const QString& nombre);
    // Disables the commands while a transfer runs, enables them after.
    void Transfiriendo(bool si);
    // Seconds on a clock that only goes forward.
    double Segundos() const;
};
