/*
 * Sends signed queries to the development server's account pages and checks the JSON replies for
 * guest login, registration, formal login and the binding of a guest. The fixture's builders lay
 * out the parameters, call() signs and sends them, and errcode() reduces a reply to one number, 0
 * for success. Passwords go through digest() before they enter a query. Accounts and tokens live
 * in the backend for the length of a test, so the steps build on each other: a guest must log in
 * before it can be bound, and a name must be registered before it can log in.
 */
#include "core/wire/Cipher.h"
#include "devserver/AccountService.h"
#include "devserver_fixture.h"

namespace {

using devtest::signedQuery;
using nlohmann::json;
using Items = std::vector<std::pair<std::string, std::string>>;

// The client's password digest: MD5 of the password followed by the suffix of the parameters.
class AccountServiceTest : public devtest::BackendTest {
protected:
    std::string digest(const std::string& password) const
    {
        // The suffix is read from the running backend's keys, so the digests here follow whatever
        // that backend is set up with.
        return tolv::cipher::md5Hex(password + backend_.keys().passwordSuffix);
    }
    const std::string& signKey() const { return backend_.keys().signKey; }

    // Type "2" is a guest login, known by its device alone, with user and pass left empty. Type
    // "1" is a formal login with a name and a password digest.
    static Items loginItems(const std::string& device, const std::string& user, const std::string& pass,
                            const std::string& type)
    {
        return {{"app_id", "2"},    {"dev_code", device}, {"username", user},
                {"userpass", pass}, {"plat_type", "2"},   {"login_type", type}};
    }
    static Items registerItems(const std::string& user, const std::string& pass)
    {
        return {{"app_id", "2"},
                {"username", user},
                {"userpass", pass},
                {"dev_code", "dev-1"},
                {"plat_type", "2"}};
    }
    // Keep app_secret as the second item: the guest binding test replaces it by its index. The
    // keys come from the backend, so this builder cannot be static like the other two.
    Items bindItems(const std::string& token, const std::string& user, const std::string& pass) const
    {
        return {{"app_id", "2"},         {"app_secret", backend_.keys().appSecret},
                {"access_token", token}, {"dev_code", "dev-1"},
                {"username", user},      {"userpass", pass}};
    }

    json call(const std::string& path, const Items& items)
    {
        return getJson(path + "?" + signedQuery(items, signKey()));
    }
    json login(const Items& items) { return call("/oauth/login.html", items); }
    json registerAccount(const Items& items) { return call("/oauth/register.html", items); }
    json bind(const Items& items) { return call("/oauth/guestbind.html", items); }

    // A reply without an errcode field counts as success. A reply that is no JSON object gives -1,
    // because value() throws on anything but an object.
    static int errcode(const json& reply) { return reply.is_object() ? reply.value("errcode", 0) : -1; }
};

TEST_F(AccountServiceTest, GuestLoginKeepsOneAccountPerDevice)
{
    // A device address needs encoding in the query; the sign covers the plain text.
    json first = login(loginItems("AA:BB:CC dev/1", "", "", "2"));
    json again = login(loginItems("AA:BB:CC dev/1", "", "", "2"));
    json other = login(loginItems("another-device", "", "", "2"));
    ASSERT_EQ(errcode(first), 0) << first.dump();
    EXPECT_FALSE(first.value("access_token", "").empty());
    EXPECT_FALSE(first.value("username", "").empty());
    EXPECT_EQ(again.value("username", ""), first.value("username", ""));
    // The account stays the same on a second login, but each login hands out a token of its own.
    EXPECT_NE(again.value("access_token", ""), first.value("access_token", ""));
    EXPECT_NE(other.value("username", ""), first.value("username", ""));
}

TEST_F(AccountServiceTest, RegistrationThenFormalLogin)
{
    ASSERT_EQ(errcode(registerAccount(registerItems("player01", digest("secret1")))), 0);
    // The second request carries another password, so the refusal can only come from the name.
    EXPECT_EQ(errcode(registerAccount(registerItems("player01", digest("other22")))),
              devserver::accounterr::kNameTaken);

    json granted = login(loginItems("dev-1", "player01", digest("secret1"), "1"));
    EXPECT_EQ(errcode(granted), 0);
    EXPECT_EQ(granted.value("username", ""), "player01");
    EXPECT_FALSE(granted.value("access_token", "").empty());

    json wrong = login(loginItems("dev-1", "player01", digest("secret2"), "1"));
    EXPECT_EQ(errcode(wrong), devserver::accounterr::kWrongPassword);
    EXPECT_FALSE(wrong.value("errmsg", "").empty());
    EXPECT_FALSE(wrong.contains("access_token"));
    // An unknown name gets the same code as a wrong password, so the reply does not tell the two
    // apart.
    EXPECT_EQ(errcode(login(loginItems("dev-1", "nobody99", digest("secret1"), "1"))),
              devserver::accounterr::kWrongPassword);
}

TEST_F(AccountServiceTest, RegistrationRefusesNamesAndDigestsTheClientNeverSends)
{
    // In turn: five characters, a space inside, underscores, sixteen letters, and nothing at all.
    // The empty name is a bad name here and not a missing value, unlike a parameter left out of
    // the query.
    for (const char* name : {"short", "has space1", "sixteen_chars_x", "abcdefghijklmnop", ""})
        EXPECT_EQ(errcode(registerAccount(registerItems(name, digest("secret1")))),
                  devserver::accounterr::kBadUserName)
            << name;
    // The name is a good one, so this reaches the digest check. An MD5 digest in hex is 32
    // characters long, which this text is not.
    EXPECT_EQ(errcode(registerAccount(registerItems("player02", "plain-password"))),
              devserver::accounterr::kBadPassword);
}

TEST_F(AccountServiceTest, EveryRequestWithABadSignIsRefused)
{
    // The token is a real one, so the binding request has nothing wrong with it but its sign.
    const std::string token = guestToken("dev-bind");
    struct Case {
        const char* path;
        Items items;
    };
    const Case cases[] = {
        {"/oauth/login.html", loginItems("dev-1", "", "", "2")},
        {"/oauth/register.html", registerItems("player03", digest("secret1"))},
        {"/oauth/guestbind.html", bindItems(token, "player04", digest("secret1"))},
    };
    for (const Case& c : cases) {
        const std::string good = signedQuery(c.items, signKey());
        // Signed with another key; a value changed after signing; the sign left out.
        const std::string wrongKey = signedQuery(c.items, signKey() + "x");
        std::string tampered = good;
        // The parameter must be present as "app_id=2" in each case: replace throws when find
        // returns npos. Old and new text are both eight characters long, so the rest of the query
        // stays as it was signed.
        tampered.replace(tampered.find("app_id=2"), 8, "app_id=3");
        // Cuts the query from the sign parameter to its end. A sign left out has its own code,
        // kMissingValue, and is not reported as a bad one.
        const std::string unsigned_ = good.substr(0, good.find("&sign="));

        EXPECT_EQ(errcode(getJson(std::string(c.path) + "?" + wrongKey)), devserver::accounterr::kBadSign)
            << c.path;
        EXPECT_EQ(errcode(getJson(std::string(c.path) + "?" + tampered)), devserver::accounterr::kBadSign)
            << c.path;
        EXPECT_EQ(errcode(getJson(std::string(c.path) + "?" + unsigned_)),
                  devserver::accounterr::kMissingValue)
            << c.path;
    }
    // None of the refused requests made an account: the names are still free.
    EXPECT_EQ(errcode(registerAccount(registerItems("player03", digest("secret1")))), 0);
    // The guest's token must also have outlived the three refused bindings for this to succeed.
    EXPECT_EQ(errcode(bind(bindItems(token, "player04", digest("secret1")))), 0);
}

TEST_F(AccountServiceTest, GuestBindingMakesTheGuestAFormalAccount)
{
    json guest = login(loginItems("dev-bind", "", "", "2"));
    const std::string token = guest.value("access_token", "");
    ASSERT_FALSE(token.empty());

    // The secret is changed before signing, so the sign is right and the request fails on the
    // secret alone.
    Items badSecret = bindItems(token, "bound001", digest("secret1"));
    badSecret[1].second = "not-the-secret";
    EXPECT_EQ(errcode(bind(badSecret)), devserver::accounterr::kBadSecret);
    EXPECT_EQ(errcode(bind(bindItems("no-such-token", "bound001", digest("secret1")))),
              devserver::accounterr::kBadToken);

    // The same token and name as in the refused request with the bad secret: that refusal used up
    // neither.
    json bound = bind(bindItems(token, "bound001", digest("secret1")));
    ASSERT_EQ(errcode(bound), 0) << bound.dump();
    EXPECT_EQ(bound.value("username", ""), "bound001");
    EXPECT_FALSE(bound.value("access_token", "").empty());
    EXPECT_NE(bound.value("access_token", ""), token);

    // The guest's token ended with the guest; the bound name logs in with its password.
    EXPECT_EQ(errcode(bind(bindItems(token, "bound002", digest("secret1")))),
              devserver::accounterr::kBadToken);
    EXPECT_EQ(errcode(login(loginItems("dev-bind", "bound001", digest("secret1"), "1"))), 0);
    // The device gets a new guest account next time.
    json nextGuest = login(loginItems("dev-bind", "", "", "2"));
    EXPECT_NE(nextGuest.value("username", ""), guest.value("username", ""));

    // A formal account cannot be bound again.
    const std::string formalToken = bound.value("access_token", "");
    // The token is valid, so the answer is kNotGuest and not the kBadToken that the ended guest
    // token gets.
    EXPECT_EQ(errcode(bind(bindItems(formalToken, "bound003", digest("secret1")))),
              devserver::accounterr::kNotGuest);
}

TEST_F(AccountServiceTest, LogNamesNoSecret)
{
    const std::string pass = digest("secret1");
    registerAccount(registerItems("player05", pass));
    json granted = login(loginItems("dev-1", "player05", pass, "1"));
    login(loginItems("dev-1", "player05", digest("bad"), "1"));
    const std::string token = granted.value("access_token", "");
    // An empty token would be found at position 0 of every line. The check also proves that the
    // registration and login above, whose codes are not looked at, went through.
    ASSERT_FALSE(token.empty());
    for (const std::string& line : log_.lines()) {
        // What is searched for is the digest, since the password itself is never sent.
        EXPECT_EQ(line.find(pass), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find("sign="), std::string::npos) << line;
    }
}

} // namespace
