#pragma once

#include "FakeService.h"
#include "SampleAccount.h"
#include "SampleGate.h"
#include "SampleMall.h"
#include "SampleMembers.h"

#include <QDir>
#include <QString>
#include <memory>

// The whole sample service on 127.0.0.1: the fixture files of
// sample/fixtures, the form-dependent answers of SampleAccount and
// SampleMall on one member store, and its own origin written into the
// answers in place of the fixtures' default one. Each instance starts from
// the fixtures.
// Runs in the kvt-sample-service program and inside tests that need the
// whole sample mall (the screenshot test).
class SampleService
{
public:
    // port 0 picks a free one. variant: see KVT_SAMPLE_VARIANT in main.cpp
    // (letters, digits and _ only; anything else is ignored). limits: what
    // a client may send (SampleGate).
    explicit SampleService(quint16 port = 0, const QString &variant = QString(),
                           const SampleGate::Limits &limits = SampleGate::Limits());

    FakeService &service() { return m_service; }
    bool isListening() const { return m_service.isListening(); }
    QString baseUrl() const { return m_service.baseUrl(); }
    QDir fixtures() const { return m_fixtures; }

    // Only these names are looked up as files.
    static bool isSafeName(const QString &name);
    // A request's path (FakeService::Request::path) the service answers at
    // all: one service name under the base, or a picture or page outside it.
    static bool isAnswerable(const QString &path);
    // path as the log shows it: one line whatever it holds.
    static QString loggable(const QString &path);

private:
    QDir m_fixtures;
    QString m_variant;
    FakeService m_service;
    std::unique_ptr<SampleMembers> m_members;
    std::unique_ptr<SampleMall> m_mall;
    std::unique_ptr<SampleAccount> m_account;
};
