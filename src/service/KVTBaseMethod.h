#pragma once

#include "service/FormParameters.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// Stateless helpers: the access token's signed request and the checks of
// what the member types.
class KVTBaseMethod
{
public:
    // The access-token request's parameters: "token" (the signing key, only
    // signed, never sent), "system", "width", "height", "timestamp",
    // "version", "source" and, when a device token is stored, "imei".
    static FormParameters tokenParamas();
    // SHA-1 of all values sorted by UTF-16 code unit and joined, as 40
    // lower-case hex digits. Keys play no part.
    static QString signatureWithParameters(const FormParameters &parameters);
    // Signs and posts "accesstoken" with imei (left out when missing or
    // empty). Any answer stores data.access_token (nothing when absent),
    // saves the session record, then runs onAnswer. A transport failure
    // changes nothing and runs onFailure.
    static void fetchAccessToken(const std::optional<QString> &imei,
                                 std::function<void()> onAnswer = {},
                                 std::function<void()> onFailure = {});

    // What a screen does on coming on screen (login, home, ...): with no
    // access token stored it runs getTokenWhenFailtogetToken().
    static void fetchTokenWhenNoneStored();
    // Only when push registration has answered with nothing (the stored
    // device token is the empty text; a missing one means it is still on
    // its way): fetches a token with the advertising identifier as "imei".
    static void getTokenWhenFailtogetToken();

    // Eleven digits, the first 1, the second 3 to 8. Nothing is trimmed.
    static bool isValidateMobile(const QString &mobile);
    // Every character is in the password set; the empty text passes.
    static bool isValidateLoginPassword(const QString &password);
    // At least 8 characters and two of: digit, letter, ASCII mark.
    static bool isSafePassword(const QString &password);
    // A well-formed 18- or 15-character resident identity-card number.
    static bool validateIDCardNumber(const QString &value);
    // "yyyy-MM-dd HH:mm" in the device's time zone; nullopt when it does not fit.
    static std::optional<QDateTime> dateFromString(const QString &text);
};
