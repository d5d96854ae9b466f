// The session table behind the VISA calls: resource managers, find lists and instrument
// sessions by number, and the dispatch of each call to its back end.
#include "visa_api.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "instrument.h"
#include "resource_pattern.h"
#include "visa_config.h"

namespace {

// One entry of the table, whatever its kind: found and next serve a find list, instr an
// instrument, and a manager needs neither. ioMutex guards next and instr.
struct Session {
    enum class Kind { Manager, FindList, Instr } kind;
    ViSession parent = VI_NULL;      // the manager an instrument or list came from
    std::vector<std::string> found;  // find list: the names still to hand out
    std::size_t next = 0;
    std::mutex ioMutex;  // one call at a time on an instrument
    std::unique_ptr<visa::Instrument> instr;
};

// Guards g_sessions and g_nextId. It is held for table work alone and never together with an
// ioMutex, so a slow device does not block calls on other sessions.
std::mutex g_tableMutex;
// Shared ownership lets a call go on using its session after viClose has taken it out of the
// table.
std::map<ViSession, std::shared_ptr<Session>> g_sessions;
ViSession g_nextId = 0x1001;  // never VI_NULL; ids are not reused
// Counts calls of viOpen, failed ones included; atomic because it is raised without the table
// lock.
std::atomic<int> g_openCount{0};

ViSession AddSession(std::shared_ptr<Session> s) {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    const ViSession id = g_nextId++;
    g_sessions.emplace(id, std::move(s));
    return id;
}

std::shared_ptr<Session> FindSession(ViObject id) {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    auto it = g_sessions.find(id);
    return it == g_sessions.end() ? nullptr : it->second;
}

// desc must have room for VI_FIND_BUFLEN characters. A longer name is cut to VI_FIND_BUFLEN - 1
// and still ends in a zero.
void CopyName(const std::string& name, ViChar desc[]) {
    if (desc == nullptr) return;
    const std::size_t n = std::min<std::size_t>(name.size(), VI_FIND_BUFLEN - 1);
    std::memcpy(desc, name.data(), n);
    desc[n] = '\0';
}

// The order is that of the find results and of the search in viOpen: USB, then serial. Both back
// ends are function-local statics, so they exist by the time this table is initialized.
const visa::Backend* const kBackends[] = {&visa::UsbtmcBackend(), &visa::SerialBackend()};

// Takes the instrument of session vi for one call; null when vi is not an open instrument.
template <typename Fn>
ViStatus WithInstrument(ViSession vi, Fn&& fn) {
    std::shared_ptr<Session> s = FindSession(vi);
    if (!s || s->kind != Session::Kind::Instr) return VI_ERROR_INV_OBJECT;
    // Held until fn returns, so a long read makes other calls on this instrument wait, and viClose
    // too.
    std::lock_guard<std::mutex> lock(s->ioMutex);
    if (!s->instr) return VI_ERROR_INV_OBJECT;  // closed while we waited
    return fn(*s->instr);
}

}  // namespace

ViStatus viOpenDefaultRM(ViSession* vi) {
    if (vi == nullptr) return VI_ERROR_INV_OBJECT;
    auto s = std::make_shared<Session>();
    s->kind = Session::Kind::Manager;
    *vi = AddSession(std::move(s));
    return VI_SUCCESS;
}

ViStatus viFindRsrc(ViSession sesn, ViConstString expr, ViFindList* findList, ViUInt32* retCnt, ViChar desc[]) {
    // The outputs are cleared before the first check, so an error does not leave old values with
    // the caller.
    if (findList) *findList = VI_NULL;
    if (retCnt) *retCnt = 0;
    CopyName("", desc);
    std::shared_ptr<Session> rm = FindSession(sesn);
    if (!rm || rm->kind != Session::Kind::Manager) return VI_ERROR_INV_OBJECT;
    if (expr == nullptr) return VI_ERROR_INV_EXPR;

    std::vector<std::string> found;
    bool valid = true;
    for (const visa::Backend* b : kBackends) {
        for (const std::string& name : b->list()) {
            if (visa::MatchesResourcePattern(expr, name, &valid)) found.push_back(name);
            // A malformed expression shows at the first name tried and ends the search.
            if (!valid) return VI_ERROR_INV_EXPR;
        }
    }
    if (found.empty()) return VI_ERROR_RSRC_NFOUND;

    // The total, including the name handed out right here.
    if (retCnt) *retCnt = static_cast<ViUInt32>(found.size());
    CopyName(found.front(), desc);
    auto list = std::make_shared<Session>();
    list->kind = Session::Kind::FindList;
    list->parent = sesn;
    list->found = std::move(found);
    // found[0] has already gone to the caller. With 3 names viFindNext delivers found[1] and
    // found[2], then VI_ERROR_RSRC_NFOUND.
    list->next = 1;
    const ViSession id = AddSession(std::move(list));
    if (findList) *findList = id;
    return VI_SUCCESS;
}

ViStatus viFindNext(ViFindList findList, ViChar desc[]) {
    CopyName("", desc);
    std::shared_ptr<Session> list = FindSession(findList);
    if (!list || list->kind != Session::Kind::FindList) return VI_ERROR_INV_OBJECT;
    // Keeps two threads from being given the same name or skipping one.
    std::lock_guard<std::mutex> lock(list->ioMutex);
    if (list->next >= list->found.size()) return VI_ERROR_RSRC_NFOUND;
    CopyName(list->found[list->next++], desc);
    return VI_SUCCESS;
}

ViStatus viOpen(ViSession sesn, ViConstRsrc name, ViAccessMode, ViUInt32, ViSession* vi) {
    ++g_openCount;
    if (vi) *vi = VI_NULL;
    std::shared_ptr<Session> rm = FindSession(sesn);
    if (!rm || rm->kind != Session::Kind::Manager) return VI_ERROR_INV_OBJECT;
    if (name == nullptr || vi == nullptr) return VI_ERROR_INV_RSRC_NAME;
    const std::string rsrc(name);
    for (const visa::Backend* b : kBackends) {
        // The first back end that claims the name decides; when it fails to open the device, its
        // status is returned and no other is tried.
        if (!b->claims(rsrc)) continue;
        ViStatus status = VI_ERROR_RSRC_NFOUND;
        // Runs without the table lock, as opening a device may take time.
        std::unique_ptr<visa::Instrument> instr = b->open(rsrc, &status);
        if (!instr) return status;
        auto s = std::make_shared<Session>();
        s->kind = Session::Kind::Instr;
        s->parent = sesn;
        s->instr = std::move(instr);
        *vi = AddSession(std::move(s));
        return VI_SUCCESS;
    }
    return VI_ERROR_INV_RSRC_NAME;
}

// Works in two steps: the entries leave the table first, so new calls no longer find them, and
// then the devices are released. Closing a manager takes its instruments and find lists along:
// with two instruments and one list, closing holds four sessions.
ViStatus viClose(ViObject vi) {
    std::vector<std::shared_ptr<Session>> closing;
    {
        std::lock_guard<std::mutex> lock(g_tableMutex);
        auto it = g_sessions.find(vi);
        if (it == g_sessions.end()) return VI_ERROR_INV_OBJECT;
        const bool manager = it->second->kind == Session::Kind::Manager;
        closing.push_back(it->second);
        g_sessions.erase(it);
        if (manager) {
            for (auto child = g_sessions.begin(); child != g_sessions.end();) {
                // One level is enough, since parent is set to a manager's id alone.
                if (child->second->parent == vi) {
                    closing.push_back(child->second);
                    child = g_sessions.erase(child);
                } else {
                    ++child;
                }
            }
        }
    }
    // Devices are released outside the table lock, each after its call in progress.
    for (auto& s : closing) {
        // Waits for a call in progress. A call that gets the lock afterwards finds instr null and
        // returns VI_ERROR_INV_OBJECT. For managers and find lists the reset does nothing.
        std::lock_guard<std::mutex> lock(s->ioMutex);
        s->instr.reset();
    }
    return VI_SUCCESS;
}

ViStatus viSetAttribute(ViObject vi, ViAttr attr, ViAttrState value) {
    return WithInstrument(vi, [&](visa::Instrument& in) { return in.SetAttribute(attr, value); });
}

// value must point to a variable of the attribute's own type: parity writes a ViUInt16, the baud
// rate a ViUInt32. A wider write than the caller's variable would overwrite its neighbours.
ViStatus viGetAttribute(ViObject vi, ViAttr attr, void* value) {
    if (value == nullptr) return VI_ERROR_NSUP_ATTR_STATE;
    return WithInstrument(vi, [&](visa::Instrument& in) {
        ViAttrState v = 0;
        const ViStatus st = in.GetAttribute(attr, &v);
        // Non-negative codes are successes, warnings included; on an error value stays as it was.
        if (st >= VI_SUCCESS) {
            // Sized as VISA sizes each attribute.
            switch (attr) {
            case VI_ATTR_TERMCHAR: *static_cast<ViByte*>(value) = static_cast<ViByte>(v); break;
            case VI_ATTR_TERMCHAR_EN:
            case VI_ATTR_SEND_END_EN: *static_cast<ViBoolean*>(value) = static_cast<ViBoolean>(v); break;
            case VI_ATTR_ASRL_PARITY:
            case VI_ATTR_ASRL_STOP_BITS:
            case VI_ATTR_ASRL_DATA_BITS:
            case VI_ATTR_ASRL_END_IN:
            case VI_ATTR_ASRL_END_OUT: *static_cast<ViUInt16*>(value) = static_cast<ViUInt16>(v); break;
            default: *static_cast<ViUInt32*>(value) = static_cast<ViUInt32>(v);
            }
        }
        return st;
    });
}

ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 count, ViUInt32* retCount) {
    if (retCount) *retCount = 0;
    if (buf == nullptr && count > 0) return VI_ERROR_IO;
    // Back ends store through retCount without testing it, so a caller's null is replaced by this
    // variable.
    ViUInt32 dummy = 0;
    return WithInstrument(vi, [&](visa::Instrument& in) {
        return in.Write(reinterpret_cast<const char*>(buf), count, retCount ? retCount : &dummy);
    });
}

ViStatus viRead(ViSession vi, ViBuf buf, ViUInt32 count, ViUInt32* retCount) {
    // Zero unless the back end stores a count; a read that times out can still report the bytes it
    // delivered.
    if (retCount) *retCount = 0;
    if (buf == nullptr && count > 0) return VI_ERROR_IO;
    ViUInt32 dummy = 0;
    return WithInstrument(vi, [&](visa::Instrument& in) {
        return in.Read(reinterpret_cast<char*>(buf), count, retCount ? retCount : &dummy);
    });
}

ViStatus viFlush(ViSession vi, ViUInt16 mask) {
    return WithInstrument(vi, [&](visa::Instrument& in) {
        // Either bit drops the unread input; a mask with neither succeeds without doing anything.
        if ((mask & (VI_READ_BUF_DISCARD | VI_IO_IN_BUF_DISCARD)) != 0) in.DiscardInput();
        return VI_SUCCESS;
    });
}

namespace visa {

int OpenCount() { return g_openCount; }

// The ids are copied first because viClose locks g_tableMutex itself, which is not recursive, and
// erases entries. Ids come in ascending order, so a manager precedes its children: closing 0x1001
// also closes its instrument 0x1002, and the later viClose(0x1002) returns an error that is
// ignored.
void CloseAllSessions() {
    std::vector<ViSession> ids;
    {
        std::lock_guard<std::mutex> lock(g_tableMutex);
        for (const auto& [id, s] : g_sessions) ids.push_back(id);
    }
    for (ViSession id : ids) viClose(id);
}

}  // namespace visa
