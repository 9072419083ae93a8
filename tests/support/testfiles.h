#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/files.h"

// The system's files as storage/ sees them, with what reaches them recorded: each file made,
// written, synced, closed, renamed or removed, at the time of the test's clock; and a disk that
// fills up: once `room` bytes have been written, writes fail with ENOSPC (what fitted is written).
class TestFiles final : public storage::Files
{
public:
    struct Event {
        enum Kind { Create, Write, SyncData, Sync, Close, Rename, Remove };
        Kind kind;
        std::string path;  // Rename: the new name
        std::int64_t at;
        std::size_t bytes = 0;  // Write
    };

    std::function<std::int64_t()> clock = [] { return std::int64_t(0); };
    std::optional<std::uint64_t> room;
    std::optional<storage::Error> failSync;  // every sync fails so
    std::vector<Event> events;

    storage::Error create(const std::string &path, Creation how,
                          std::unique_ptr<storage::WriteFile> &file) override
    {
        std::unique_ptr<storage::WriteFile> real;
        if (const storage::Error e = system().create(path, how, real))
            return e;
        note(Event::Create, path);
        file = std::make_unique<Written>(*this, path, std::move(real));
        return 0;
    }
    storage::Error open(const std::string &path, std::unique_ptr<storage::ReadFile> &file) override
    {
        return system().open(path, file);
    }
    storage::Error rename(const std::string &from, const std::string &to) override
    {
        const storage::Error e = system().rename(from, to);
        if (!e)
            note(Event::Rename, to);
        return e;
    }
    storage::Error remove(const std::string &path) override
    {
        const storage::Error e = system().remove(path);
        if (!e)
            note(Event::Remove, path);
        return e;
    }
    storage::Error makeFolder(const std::string &path) override
    {
        return system().makeFolder(path);
    }
    storage::Error syncFolder(const std::string &path) override
    {
        return system().syncFolder(path);
    }
    std::vector<storage::FolderEntry> list(const std::string &folder) override
    {
        return system().list(folder);
    }

    // The events of one kind, in order.
    std::vector<Event> of(Event::Kind kind) const
    {
        std::vector<Event> found;
        for (const Event &e : events) {
            if (e.kind == kind)
                found.push_back(e);
        }
        return found;
    }

private:
    class Written final : public storage::WriteFile
    {
    public:
        Written(TestFiles &files, std::string path, std::unique_ptr<storage::WriteFile> real)
            : m_files(files), m_path(std::move(path)), m_real(std::move(real))
        {
        }
        storage::Error write(const char *data, std::size_t size) override
        {
            std::size_t fits = size;
            if (m_files.room)
                fits = std::size_t(std::min<std::uint64_t>(*m_files.room, size));
            if (fits > 0) {
                if (const storage::Error e = m_real->write(data, fits))
                    return e;
                if (m_files.room)
                    *m_files.room -= fits;
                m_files.note(Event::Write, m_path, fits);
            }
            return fits == size ? 0 : ENOSPC;
        }
        storage::Error syncData() override { return synced(Event::SyncData, m_real->syncData()); }
        storage::Error sync() override { return synced(Event::Sync, m_real->sync()); }
        storage::Error close() override
        {
            m_files.note(Event::Close, m_path);
            return m_real->close();
        }
        bool removed() const override { return m_real->removed(); }

    private:
        storage::Error synced(Event::Kind kind, storage::Error e)
        {
            if (!e && m_files.failSync)
                e = *m_files.failSync;
            if (!e)
                m_files.note(kind, m_path);
            return e;
        }

        TestFiles &m_files;
        std::string m_path;
        std::unique_ptr<storage::WriteFile> m_real;
    };

    static storage::Files &system() { return storage::systemFiles(); }
    void note(Event::Kind kind, const std::string &path, std::size_t bytes = 0)
    {
        events.push_back({kind, path, clock(), bytes});
    }
};
