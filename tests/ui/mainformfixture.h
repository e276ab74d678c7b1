#pragma once

#include "platform/ui/messagebox.h"
#include "platform/ui/sessionend.h"
#include "testsupport.h"
#include "ui/app/mainform.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

// The main window's bench: a data folder of its own as the working folder, emptied before every
// test, and every message box answered (Yes unless `m_answer` says No) and noted.
class TMainFormFixture
{
protected:
    QTemporaryDir m_dir;
    QString m_startDir;
    QStringList m_questions; // title|text
    QStringList m_texts;     // the text alone
    QList<QMessageBox::StandardButton> m_defaults;
    bool m_answer = true;

    QString settingsPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

    // A control of the window by its object name; a test without it cannot go on.
    template <class T>
    static T *control(const QObject *form, const char *name)
    {
        T *found = form->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    template <class T>
    static T *control(const QObject &form, const char *name)
    {
        return control<T>(&form, name);
    }

    // For initTestCase and cleanupTestCase.
    void StartCase()
    {
        PinCzechRegionalSettings();
        m_startDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    void EndCase() { QDir::setCurrent(m_startDir); }

    // For init: a running desktop session, no files, no questions yet.
    void StartTest()
    {
        SessionEnd::reset();
        QDir::setCurrent(m_dir.path());
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
        m_questions.clear();
        m_texts.clear();
        m_defaults.clear();
        m_answer = true;
        MessageBox::setResponder([this](const MessageBox::Request &request) {
            Note(request);
            return m_answer ? QMessageBox::Yes : QMessageBox::No;
        });
    }

    void Note(const MessageBox::Request &request)
    {
        m_questions << request.title + u'|' + request.text;
        m_texts << request.text;
        m_defaults << request.defaultButton;
    }
};
