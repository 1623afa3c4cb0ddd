// The message table in docs/protocol.md is what another team builds a server
// from: it must say exactly what Messages.def says.
#include "core/msg/NetMessages.h"
#include "core/wire/Codec.h"
#include "core/wire/MessageIds.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace tolv::wire;

namespace {

// Joins "name: kind" pairs with ", ". The separator goes in only once out holds text, so a single
// field gets no comma. A nested record is only named here; its own fields stand in the row that
// expectedRows adds for it.
std::string fieldList(const RecordSpec& r)
{
    if (r.fields.empty()) return "(none)";
    std::string out;
    for (const FieldSpec& f : r.fields) {
        if (!out.empty()) out += ", ";
        out += std::string(f.name) + ": ";
        if (f.kind == FieldKind::Record)
            out += std::string("record ") + f.record->name;
        else if (f.kind == FieldKind::List)
            out += std::string("list of ") + f.record->name;
        else
            out += kindName(f.kind);
    }
    return out;
}

std::vector<std::string> expectedRows()
{
    std::vector<std::string> rows;
    std::vector<const RecordSpec*> records;
    for (const MessageSpec& m : allMessages()) {
        rows.push_back("| " + std::to_string(m.number) + " | `" + m.idName + "` | " +
                       (m.direction == Direction::ClientToServer ? "client → server" : "server → client") +
                       " | `" + m.className + "` | " + fieldList(m.body) + " |");
        // Fields with a null record are passed over. Records are compared by address, so one that
        // several messages share gets a single row, placed at its first use.
        for (const FieldSpec& f : m.body.fields)
            if (f.record && std::find(records.begin(), records.end(), f.record) == records.end())
                records.push_back(f.record);
    }
    // These rows start with a name and not a number, which keeps them out of the message count in
    // the test below.
    for (const RecordSpec* r : records)
        rows.push_back("| `" + std::string(r->name) + "` | " + fieldList(*r) + " |");
    return rows;
}

std::string readDoc()
{
    // A file that cannot be opened leaves the string empty instead of throwing; the ASSERT on doc
    // turns that into a failure.
    std::ifstream in(std::string(TEST_RES_DIR) + "/../docs/protocol.md");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TEST(WireSchema, ProtocolDocumentListsEveryMessageAndRecordAsTheTableDoes)
{
    std::string doc = readDoc();
    ASSERT_FALSE(doc.empty());
    std::string missing;
    // With the line break in the search, text after a row's last bar counts as a difference.
    // Misses are gathered so that one run names them all.
    for (const std::string& row : expectedRows())
        if (doc.find(row + "\n") == std::string::npos) missing += row + "\n";
    EXPECT_TRUE(missing.empty()) << "docs/protocol.md lacks or differs in:\n" << missing;

    // No row for a message that the table no longer has: rows look like "| 101 | `CM_LOGIN` | ...".
    auto isMessageRow = [](const std::string& line) {
        // For "| 101 | " the scan starts at index 2 and stops at 5. The cast matters because the
        // document holds non-ASCII bytes, which may be negative as plain char, and isdigit is
        // undefined for those.
        std::size_t i = 2;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
        // The order of the tests matters: compare throws when i lies past the end, which a line of
        // under two characters would cause if starts_with did not fail first.
        return line.starts_with("| ") && i > 2 &&
               (line.compare(i, 7, " | `CM_") == 0 || line.compare(i, 7, " | `SM_") == 0);
    };
    std::size_t rows = 0;
    std::istringstream lines(doc);
    for (std::string line; std::getline(lines, line);)
        if (isMessageRow(line)) ++rows;
    EXPECT_EQ(rows, allMessages().size());
}

TEST(WireSchema, LookupsAndIdsAgree)
{
    EXPECT_EQ(id::CM_REQ_JSONFUNCTION, 2150);
    EXPECT_EQ(id::SM_ACK_JSONFUNCTION, 2200);
    // One number, two unrelated messages: the spaces are separate.
    EXPECT_STREQ(findMessage(Direction::ClientToServer, 101)->idName, "CM_LOGIN");
    EXPECT_STREQ(findMessage(Direction::ServerToClient, 101)->idName, "SM_LOGIN_ACK");
    EXPECT_STREQ(findMessage(Direction::ServerToClient, 2150)->idName, "SM_LEAVE_GUILD");
    EXPECT_STREQ(findMessage(Direction::ClientToServer, 2150)->idName, "CM_REQ_JSONFUNCTION");
    EXPECT_EQ(findMessage("SM_ENTERGAME")->number, 251);
    EXPECT_EQ(findMessage("SM_NOT_THERE"), nullptr);
    EXPECT_EQ(tolv::SM_EnterGame::kMsgID, id::SM_ENTERGAME);
    EXPECT_EQ(tolv::CM_QueryChar::kMsgID, id::CM_DB_QUERYCHR);

    // A message fresh from make already fits its schema, nested records included: GuildVersionInfo
    // holds its two fields before anything is set.
    auto made = WireMessage::make(Direction::ServerToClient, id::SM_GUILD_OP_RESULT);
    ASSERT_TRUE(made);
    EXPECT_TRUE(matches(made->schema->body, made->fields));
    EXPECT_EQ(made->field("GuildVersionInfo")->asRecord().size(), 2u);
    EXPECT_EQ(made->field("NoSuchField"), nullptr);
    EXPECT_FALSE(WireMessage::make(Direction::ClientToServer, id::SM_GUILD_OP_RESULT));
}

// Takes one message through the whole path: class, wire form, frame bytes, decoder, class. The
// second member stays at its defaults, which shows that list elements do not run into each other.
TEST(WireSchema, NestedRecordsKeepTheirValuesThroughTheClasses)
{
    auto result = tolv::SM_GuildOpResult::create();
    tolv::GuildVersionInfo version;
    version.setRecruitVersion(9);
    result->setGuildVersionInfo(version);
    tolv::GuildMemberInfo chief;
    chief.setPlayerName("会长");
    chief.setTitleID(1);
    chief.setIsOnline(true);
    result->setGuildMemberInfoVec({chief, tolv::GuildMemberInfo()});

    FrameDecoder decoder(Direction::ServerToClient);
    // Encoder and decoder must be given the same direction, since a number names a message only
    // together with its direction.
    decoder.feed(encodeFrame(Direction::ServerToClient, result->toWire()).frame);
    auto frame = decoder.next();
    ASSERT_TRUE(frame);
    auto back = tolv::SM_GuildOpResult::fromWire(frame->message);
    EXPECT_EQ(back->getGuildVersionInfo().getRecruitVersion(), 9);
    ASSERT_EQ(back->getGuildMemberInfoVec().size(), 2u);
    EXPECT_EQ(back->getGuildMemberInfoVec()[0].getPlayerName(), "会长");
    EXPECT_TRUE(back->getGuildMemberInfoVec()[0].getIsOnline());
    EXPECT_FALSE(back->getGuildMemberInfoVec()[1].getIsOnline());
    EXPECT_TRUE(back->getRecruitPlayerInfoVec().empty());
}
