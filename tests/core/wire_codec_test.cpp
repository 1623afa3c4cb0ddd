/*
 * Checks the wire format from both sides: messages are encoded to frames, fed to a decoder and
 * compared, and hand-written bytes pin down the exact layout. Sample messages are built from the
 * message table itself, so a message added there is covered by the round trip without a new test.
 * The error tests separate two outcomes: a bad body inside a correctly measured frame is dropped
 * and decoding goes on, while a bad length or version ends the stream for good. The encoder is
 * held to the same limits, and the last tests cover reading values of the wrong kind.
 */
#include "core/msg/NetMessages.h"
#include "core/wire/Codec.h"
#include "core/wire/MessageIds.h"

#include <gtest/gtest.h>
#include <limits>

using namespace tolv::wire;

namespace {

// Distinct, non-empty values for every field of a record, so that a field
// written in the wrong place or dropped shows up.
WireRecord sampleRecord(const RecordSpec& schema, int& seed);

// The seed is shared by reference through nested records and lists, and goes up before each value,
// so neighbouring fields differ. For message 2208 the first field gets seed 2209, which is odd and
// gives -2209006627, a number too large for 32 bits.
WireValue sampleValue(const FieldSpec& f, int& seed)
{
    ++seed;
    switch (f.kind) {
    case FieldKind::Int:
        // Two seeds in seven give the extremes of the 64-bit range, where a mistake in the integer
        // coding is most likely to show.
        if (seed % 7 == 0) return WireValue(std::numeric_limits<std::int64_t>::min());
        if (seed % 7 == 1) return WireValue(std::numeric_limits<std::int64_t>::max());
        return WireValue(std::int64_t{seed} * (seed % 2 ? -1 : 1) * 1000003);
    case FieldKind::Bool:
        // Kept to 0 or 1 because decoding turns other non-zero values into 1, and the round trip
        // would then not compare equal.
        return WireValue(std::int64_t{seed % 2});
    case FieldKind::Text:
        // Mixes characters of one, three and four UTF-8 bytes, so a length counted in characters
        // would be caught.
        return WireValue("名字/" + std::to_string(seed) + "/🙂");
    case FieldKind::Record:
        return WireValue(sampleRecord(*f.record, seed));
    case FieldKind::List: {
        WireList list;
        // Two elements with different contents, so that a wrong count or a swapped order is
        // noticed.
        for (int i = 0; i < 2; ++i) list.push_back(sampleRecord(*f.record, seed));
        return WireValue(std::move(list));
    }
    }
    return {};
}

WireRecord sampleRecord(const RecordSpec& schema, int& seed)
{
    WireRecord r;
    for (const FieldSpec& f : schema.fields) r.push_back(sampleValue(f, seed));
    return r;
}

WireMessage sampleMessage(const MessageSpec& schema)
{
    // Starting from the message number gives messages of the same shape different contents.
    int seed = schema.number;
    return WireMessage{schema.number, &schema, sampleRecord(schema.body, seed)};
}

// Puts the body's length in front as four bytes, highest first, not counting those four: a body of
// 3 bytes gets 00 00 00 03. Bodies the encoder would refuse can be framed this way.
Bytes withPrefix(Bytes body)
{
    auto n = static_cast<std::uint32_t>(body.size());
    Bytes out{static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
              static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes encodeOrFail(Direction dir, const WireMessage& m)
{
    EncodeResult r = encodeFrame(dir, m);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a refusal the caller goes on with an empty frame.
    EXPECT_TRUE(r.ok()) << r.error;
    return r.frame;
}

// Takes frames until next() has none to give, which is also the case when the remaining bytes do
// not make a whole frame.
std::vector<DecodedFrame> drain(FrameDecoder& d)
{
    std::vector<DecodedFrame> out;
    while (auto f = d.next()) out.push_back(std::move(*f));
    return out;
}

} // namespace

TEST(WireCodec, EveryMessageOfTheTableRoundTripsThroughCodecAndClass)
{
    for (const MessageSpec& schema : allMessages()) {
        SCOPED_TRACE(schema.idName);
        WireMessage sent = sampleMessage(schema);
        FrameDecoder decoder(schema.direction);
        decoder.feed(encodeOrFail(schema.direction, sent));
        auto frames = drain(decoder);
        ASSERT_EQ(frames.size(), 1u);
        ASSERT_EQ(frames[0].status, FrameStatus::Message) << frames[0].error;
        EXPECT_EQ(frames[0].message.id, schema.number);
        // Compares addresses: the decoded message must point at the table's own entry, not at a
        // copy.
        EXPECT_EQ(frames[0].message.schema, &schema);
        EXPECT_EQ(frames[0].message.fields, sent.fields);

        // The generated class keeps every field in its place.
        auto object = tolv::createNetMsgObject(schema.direction, frames[0].message);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->getMsgID(), schema.number);
        EXPECT_EQ(object->toWire().fields, sent.fields);
    }
}

TEST(WireCodec, FramesHaveTheDocumentedBytes)
{
    // After the length come version 03, the number 00 97 (151), the tag 01 for an integer and the
    // value. Integers are zigzag coded, so 3 becomes 06 and the -1 below becomes 01.
    auto select = WireMessage::make(Direction::ClientToServer, id::CM_SELECT_SERVER);
    *select->field("AreaID") = WireValue(3);
    EXPECT_EQ(encodeOrFail(Direction::ClientToServer, *select),
              (Bytes{0x00, 0x00, 0x00, 0x05, 0x03, 0x00, 0x97, 0x01, 0x06}));

    auto del = WireMessage::make(Direction::ServerToClient, id::SM_DEL_TRAN);
    *del->field("TranID") = WireValue(-1);
    EXPECT_EQ(encodeOrFail(Direction::ServerToClient, *del),
              (Bytes{0x00, 0x00, 0x00, 0x05, 0x03, 0x08, 0xA0, 0x01, 0x01}));

    // Text has the tag 02 and a length in bytes, not zigzag coded: "a/é" is three characters but
    // four bytes.
    auto login = WireMessage::make(Direction::ClientToServer, id::CM_LOGIN);
    *login->field("LoginInfo") = WireValue("a/é");
    EXPECT_EQ(encodeOrFail(Direction::ClientToServer, *login),
              (Bytes{0x00, 0x00, 0x00, 0x09, 0x03, 0x00, 0x65, 0x02, 0x04, 'a', '/', 0xC3, 0xA9}));

    auto titles = WireMessage::make(Direction::ServerToClient, id::SM_TITLE_LIST);
    // The list is tag 04 and count 1, its record tag 03 and field count 2. 300 doubles to 600 in
    // zigzag and needs two bytes, D8 04, lowest seven bits first.
    titles->field("TitleInfoVec")->list()->push_back(WireRecord{WireValue(7), WireValue(300)});
    EXPECT_EQ(encodeOrFail(Direction::ServerToClient, *titles),
              (Bytes{0x00, 0x00, 0x00, 0x0C, 0x03, 0x08, 0x9C, 0x04, 0x01, 0x03, 0x02, 0x01, 0x0E, 0x01, 0xD8,
                     0x04}));
}

TEST(WireCodec, BytesSplitAnywhereGiveTheSameMessagesInOrder)
{
    Bytes stream;
    std::vector<WireMessage> sent;
    for (int id : {id::SM_ACK_SERVERLIST, id::SM_ENTERGAME, id::SM_TEXTMESSAGE}) {
        sent.push_back(sampleMessage(*findMessage(Direction::ServerToClient, id)));
        Bytes f = encodeOrFail(Direction::ServerToClient, sent.back());
        stream.insert(stream.end(), f.begin(), f.end());
    }
    for (std::size_t chunk :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{64}, stream.size()}) {
        SCOPED_TRACE(chunk);
        FrameDecoder decoder(Direction::ServerToClient);
        std::vector<DecodedFrame> got;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            std::size_t n = std::min(chunk, stream.size() - at);
            decoder.feed(std::span(stream.data() + at, n));
            // Draining after each piece makes the decoder stop and resume at every cut, including
            // cuts inside a length prefix.
            for (auto& f : drain(decoder)) got.push_back(std::move(f));
        }
        ASSERT_EQ(got.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(got[i].status, FrameStatus::Message);
            EXPECT_EQ(got[i].message.fields, sent[i].fields);
        }
        // Nothing may be left over once the last frame is out.
        EXPECT_EQ(decoder.buffered(), 0u);
    }
}

struct MalformedCase {
    const char* name;
    // Starts with the version byte and the two-byte message number. In "IntegerOver64Bits" nine FF
    // bytes already fill 63 bits, so the 02 in the tenth would set a 65th.
    Bytes body; // after the length prefix
};

class WireMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Each bad frame is dropped on its own and the stream goes on.
TEST_P(WireMalformed, IsDroppedAndTheNextFrameStillDecodes)
{
    // The prefix matches the body's real size even though the body is bad; that is how the decoder
    // knows where the next frame starts.
    Bytes stream = withPrefix(GetParam().body);
    auto good = WireMessage::make(Direction::ServerToClient, id::SM_DEL_TRAN);
    *good->field("TranID") = WireValue(42);
    Bytes next = encodeOrFail(Direction::ServerToClient, *good);
    stream.insert(stream.end(), next.begin(), next.end());

    FrameDecoder decoder(Direction::ServerToClient);
    decoder.feed(stream);
    auto frames = drain(decoder);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].status, FrameStatus::Dropped);
    EXPECT_FALSE(frames[0].error.empty());
    EXPECT_EQ(frames[1].status, FrameStatus::Message);
    EXPECT_EQ(frames[1].message.fields[0].asInt(), 42);
    EXPECT_FALSE(decoder.failed());
}

// Numbers: SM_DEL_TRAN 2208 = 08 A0 (one int), SM_DB_QUERYCHR_ACK 200 = 00 C8 (one text),
// SM_TITLE_LIST 2204 = 08 9C (a list of records of two ints).
INSTANTIATE_TEST_SUITE_P(
    Frames, WireMalformed,
    ::testing::Values(
        MalformedCase{"Empty", {}}, MalformedCase{"NoNumber", {0x03, 0x08}},
        MalformedCase{"UnknownNumber", {0x03, 0x00, 0x05}},
        MalformedCase{"ClientNumberFromServer", {0x03, 0x08, 0x38, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00}},
        MalformedCase{"MissingField", {0x03, 0x08, 0xA0}},
        MalformedCase{"WrongKindTag", {0x03, 0x08, 0xA0, 0x02, 0x00}},
        MalformedCase{"TruncatedInteger", {0x03, 0x08, 0xA0, 0x01, 0x80}},
        MalformedCase{"IntegerOver64Bits",
                      {0x03, 0x08, 0xA0, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02}},
        MalformedCase{"BytesAfterLastField", {0x03, 0x08, 0xA0, 0x01, 0x02, 0x00}},
        MalformedCase{"TextLongerThanFrame", {0x03, 0x00, 0xC8, 0x02, 0x05, 'a'}},
        MalformedCase{"TextOverLimit", {0x03, 0x00, 0xC8, 0x02, 0x81, 0x80, 0x10}},
        MalformedCase{"TextNotUtf8", {0x03, 0x00, 0xC8, 0x02, 0x02, 0xC3, 0x28}},
        MalformedCase{"TextSurrogate", {0x03, 0x00, 0xC8, 0x02, 0x03, 0xED, 0xA0, 0x80}},
        MalformedCase{"TextOverlong", {0x03, 0x00, 0xC8, 0x02, 0x02, 0xC0, 0xAF}},
        MalformedCase{"RecordFieldCountWrong", {0x03, 0x08, 0x9C, 0x04, 0x01, 0x03, 0x01, 0x01, 0x00}},
        MalformedCase{"ListElementNotRecord", {0x03, 0x08, 0x9C, 0x04, 0x01, 0x01, 0x00}},
        MalformedCase{"ListCountBeyondFrame", {0x03, 0x08, 0x9C, 0x04, 0xFF, 0xFF, 0x03}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WireCodec, OversizedLengthIsFatalAsSoonAsTheHeaderArrives)
{
    FrameDecoder decoder(Direction::ServerToClient);
    // One byte over the limit, and just the four length bytes are fed, so the verdict cannot
    // depend on the body.
    std::uint32_t n = kMaxFrameBytes + 1;
    decoder.feed(Bytes{static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                       static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
    auto f = decoder.next();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->status, FrameStatus::Fatal);
    EXPECT_TRUE(decoder.failed());
    // Nothing more comes out of a broken stream.
    auto good = WireMessage::make(Direction::ServerToClient, id::SM_ENTERGAME);
    decoder.feed(encodeOrFail(Direction::ServerToClient, *good));
    EXPECT_FALSE(decoder.next());
    // Bytes fed after the failure are discarded, so a broken stream does not pile up memory.
    EXPECT_EQ(decoder.buffered(), 0u);

    // A frame of exactly the limit is only waited for.
    FrameDecoder atLimit(Direction::ServerToClient);
    n = kMaxFrameBytes;
    atLimit.feed(Bytes{static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                       static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n), kProtocolVersion});
    EXPECT_FALSE(atLimit.next());
    EXPECT_FALSE(atLimit.failed());
}

TEST(WireCodec, AnotherProtocolVersionIsFatal)
{
    FrameDecoder decoder(Direction::ServerToClient);
    // The length promises 3 bytes but the version alone has arrived: a foreign version is noticed
    // before the frame is complete.
    decoder.feed(Bytes{0x00, 0x00, 0x00, 0x03, kProtocolVersion + 1});
    auto f = decoder.next();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->status, FrameStatus::Fatal);
    EXPECT_NE(f->error.find("version"), std::string::npos);
}

TEST(WireCodec, EncoderRefusesWhatTheDecoderWouldNotAccept)
{
    auto text = [](std::string s) {
        auto m = WireMessage::make(Direction::ClientToServer, id::CM_LOGIN);
        *m->field("LoginInfo") = WireValue(std::move(s));
        return *m;
    };
    // Exactly the limit is accepted; the first case below is one byte longer, so together they fix
    // the boundary.
    EXPECT_TRUE(encodeFrame(Direction::ClientToServer, text(std::string(kMaxTextBytes, 'x'))).ok());

    struct Case {
        const char* name;
        Direction dir;
        WireMessage message;
    };
    WireMessage shortFields = *WireMessage::make(Direction::ClientToServer, id::CM_CLOSE_WINDOW);
    shortFields.fields.pop_back();
    WireMessage wrongKind = *WireMessage::make(Direction::ClientToServer, id::CM_SELECT_SERVER);
    wrongKind.fields[0] = WireValue("3");
    // There is no schema pointer here, so the refusal has to come from the number. In the last
    // case the number exists, but for the other direction.
    WireMessage unknown{9999, nullptr, {}};
    const Case cases[] = {
        {"text over the limit", Direction::ClientToServer, text(std::string(kMaxTextBytes + 1, 'x'))},
        {"text not UTF-8", Direction::ClientToServer, text("\xFF")},
        {"missing field", Direction::ClientToServer, shortFields},
        {"wrong kind", Direction::ClientToServer, wrongKind},
        {"unknown number", Direction::ClientToServer, unknown},
        {"server number sent by the client", Direction::ClientToServer,
         WireMessage{id::SM_ENTERGAME, nullptr, {}}},
    };
    for (const Case& c : cases) {
        EncodeResult r = encodeFrame(c.dir, c.message);
        EXPECT_FALSE(r.ok()) << c.name;
        // A refusal must not leave a half-built frame that a caller could send.
        EXPECT_TRUE(r.frame.empty()) << c.name;
    }

    // A frame over the limit, made of many records that are each fine.
    auto list = WireMessage::make(Direction::ServerToClient, id::SM_ACK_SERVERLIST);
    // Relies on the list being the first field of the message body.
    const RecordSpec& entry = *list->schema->body.fields[0].record;
    WireRecord big = defaultRecord(entry);
    *fieldOf(entry, big, "ServerName") = WireValue(std::string(64 * 1024, 'n'));
    // 17 names of 65536 bytes make 1114112 bytes before any other field is counted.
    for (int i = 0; i < 17; ++i) list->field("ServerList")->list()->push_back(big);
    EXPECT_FALSE(encodeFrame(Direction::ServerToClient, *list).ok());
}

TEST(WireCodec, ValuesReadAsTheWrongKindGiveTheEmptyValue)
{
    WireValue i(5), t("x");
    EXPECT_EQ(t.asInt(), 0);
    EXPECT_EQ(i.asText(), "");
    EXPECT_TRUE(i.asList().empty());
    EXPECT_TRUE(t.asRecord().empty());
    // asList() gives an empty list for a wrong kind, while list() gives a null pointer, so callers
    // of list() have to check it.
    EXPECT_EQ(i.list(), nullptr);

    // A class built from values of the wrong shape keeps its empty values.
    WireMessage odd{id::SM_SELECT_AREA, nullptr, {WireValue("not a number")}};
    auto area = tolv::SM_SelectArea::fromWire(odd);
    EXPECT_EQ(area->getSessionID(), 0);
    EXPECT_EQ(area->getGateIP(), "");
    EXPECT_EQ(area->getPort(), 0);
}

TEST(WireCodec, BooleansDecodeAsZeroOrOne)
{
    // SM_TEXTMESSAGE (1801 = 07 09) ends with two bools.
    Bytes body{kProtocolVersion, 0x07, 0x09};
    // Five integers of value 0, each a tag 01 and a 00, come before the two empty texts and the
    // two bools.
    for (int i = 0; i < 5; ++i) body.insert(body.end(), {0x01, 0x00});
    // Bools travel under the integer tag, so 01 0A is the zigzag form of 5, which has to come out
    // as 1.
    body.insert(body.end(), {0x02, 0x00, 0x02, 0x00, 0x01, 0x0A, 0x01, 0x00}); // IsRichText 5, IsVoiceMsg 0
    DecodedFrame f = decodeBody(Direction::ServerToClient, body);
    ASSERT_EQ(f.status, FrameStatus::Message) << f.error;
    EXPECT_EQ(f.message.field("IsRichText")->asInt(), 1);
    EXPECT_TRUE(tolv::SM_TextMessage::fromWire(f.message)->getIsRichText());
    EXPECT_FALSE(tolv::SM_TextMessage::fromWire(f.message)->getIsVoiceMsg());
}
