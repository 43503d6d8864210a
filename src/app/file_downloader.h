// Fetches one resource into memory with a GET request; downloaded() arrives
// from the event loop once, whatever the outcome. A failed request (network
// error or a status outside 2xx) delivers empty data, so an error page is
// never taken for content.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

class QNetworkReply;

class FileDownloader : public QObject {
    Q_OBJECT
public:
    explicit FileDownloader(const QUrl& url, QObject* parent = nullptr);
    ~FileDownloader() override;

    QByteArray downloadedData() const;
    // True once a reply with a 2xx status arrived (an empty body included);
    // false before the reply and after any failure.
    bool succeeded() const { return m_bSucceeded; }

signals:
    void downloaded();

private slots:
    void fileDownloaded(QNetworkReply* reply);

private:
    QNetworkAccessManager m_WebCtrl;
    QByteArray m_DownloadedData;
    bool m_bSucceeded = false;
};
