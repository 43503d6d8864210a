/*
 * Starts the request in the constructor and settles its result in one slot, which stores or clears
 * the data before it tells the listeners.
 */
#include "app/file_downloader.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include "gui/log.h"

FileDownloader::FileDownloader(const QUrl& url, QObject* parent) : QObject(parent) {
    connect(&m_WebCtrl, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
    m_WebCtrl.get(QNetworkRequest(url));
}

FileDownloader::~FileDownloader() = default;

QByteArray FileDownloader::downloadedData() const { return m_DownloadedData; }

void FileDownloader::fileDownloaded(QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply without an HTTP status is judged by its network error alone.
    const int code = status.isValid() ? status.toInt() : 0;
    const bool httpFailed = status.isValid() && (code < 200 || code > 299);
    if (reply->error() != QNetworkReply::NoError || httpFailed) {
        GUI::Log(QStringLiteral("Download failed: %1 (%2)").arg(reply->url().toString(), reply->errorString()));
        m_DownloadedData.clear();
        reply->readAll();
    } else {
        m_DownloadedData = reply->readAll();
        m_bSucceeded = true;
    }
    // The reply is still delivering its signal here, so its deletion waits for the event loop.
    reply->deleteLater();
    emit downloaded();
}
