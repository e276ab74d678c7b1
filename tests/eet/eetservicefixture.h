#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The project's own EET test service (eetservice.py) on 127.0.0.1 over TLS, with certificates
// made for the test by makecerts.sh: a CA for the service's TLS and a till PKCS#12 (RC2-40).
class EetServiceFixture
{
public:
    static inline const QByteArray Password = "tajne heslo";
    static inline const QString Eic = QStringLiteral("CZ00000019");

    bool makeCertificates()
    {
        QProcess make;
        make.start(QStringLiteral("bash"), {QStringLiteral(EET_TEST_DIR "/makecerts.sh"),
                                            m_dir.path(), Eic, QString::fromLatin1(Password)});
        return make.waitForFinished(60000) && make.exitCode() == 0;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString caFile() const { return path(QStringLiteral("tls-ca.pem")); }
    QString address() const
    {
        return QStringLiteral("https://127.0.0.1:%1/eet/services/EETServiceSOAP/v4").arg(m_port);
    }

    void setMode(const QByteArray &mode)
    {
        QFile file(path(QStringLiteral("mode")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(mode);
    }

    // Started on the port it had before, when it had one: the desk's address stays.
    bool start(const QStringList &options = {})
    {
        QFile::remove(path(QStringLiteral("port")));
        m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList arguments{QStringLiteral(EET_TEST_DIR "/eetservice.py"),
                                    QStringLiteral("--cert"),
                                    path(QStringLiteral("server.pem")),
                                    QStringLiteral("--key"),
                                    path(QStringLiteral("server.key")),
                                    QStringLiteral("--till-ca"),
                                    path(QStringLiteral("till-ca.pem")),
                                    QStringLiteral("--log"),
                                    path(QStringLiteral("log")),
                                    QStringLiteral("--mode-file"),
                                    path(QStringLiteral("mode")),
                                    QStringLiteral("--port"),
                                    QString::number(m_port),
                                    QStringLiteral("--port-file"),
                                    path(QStringLiteral("port"))};
        m_service.start(QStringLiteral("python3"), arguments + options);
        if (!m_service.waitForStarted())
            return false;
        for (int i = 0; i < 200 && !QFile::exists(path(QStringLiteral("port"))); ++i)
            QTest::qWait(25);
        QFile port(path(QStringLiteral("port")));
        if (!port.open(QIODevice::ReadOnly))
            return false;
        m_port = port.readAll().toInt();
        return m_port > 0;
    }

    void stop()
    {
        m_service.kill();
        m_service.waitForFinished();
    }

    ~EetServiceFixture() { stop(); }

    // Every message the service took, as it logged it.
    QList<QJsonObject> messages() const
    {
        QList<QJsonObject> result;
        QFile file(path(QStringLiteral("log")));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            if (line.endsWith('\n'))
                result << QJsonDocument::fromJson(line).object();
        }
        return result;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_service;
    int m_port = 0;
};
