#pragma once

#include "framework/core/json.h"
#include "framework/core/json_path.h"
#include "framework/core/record_codecs.h"

#include <QList>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Records are plain value structs with default member initialisers. One field list per record
// drives both its reader and its writer:
//
//   const RecordSchema<PageInfo>& PageInfo::schema() {
//       static const RecordSchema<PageInfo> s{
//           field("size", &PageInfo::size, Required),
//           field("total", &PageInfo::total),
//       };
//       return s;
//   }
//   PageInfo page = fromJson<PageInfo>(json);   Json j = toJson(page);
//
// Reading: unknown keys are ignored; a missing key, or null for a member that is not a
// std::optional, keeps the member's default; a Required key that is missing, or null for a member
// that is not a std::optional, fails with a JsonError naming the key, as does a value of the wrong
// type. Writing: keys in declared order, nullopt as null unless OmitIfNull. Code outside
// qd::framework needs `using namespace qd::framework;` (or using-declarations) for `field`.

namespace qd::framework {

class FieldFlags {
public:
    constexpr FieldFlags() = default;
    constexpr explicit FieldFlags(unsigned bits) : bits_(bits) {}
    constexpr FieldFlags operator|(FieldFlags other) const { return FieldFlags(bits_ | other.bits_); }
    constexpr bool has(FieldFlags flag) const { return (bits_ & flag.bits_) != 0; }

private:
    unsigned bits_ = 0;
};

// The key must be present; for a member that is not optional, it must not be null either.
inline constexpr FieldFlags Required{1u};
// The writer leaves the key out when its value would be null.
inline constexpr FieldFlags OmitIfNull{2u};

// One key of a record's field list.
template <class R>
class RecordField {
public:
    virtual ~RecordField() = default;

    const std::string& key() const noexcept { return key_; }
    FieldFlags flags() const noexcept { return flags_; }

    // `value` is the key's value in the object being read; it may be null.
    virtual void read(const Json& value, R& record, const JsonPath& path) const = 0;
    virtual Json write(const R& record) const = 0;

protected:
    RecordField(std::string_view key, FieldFlags flags) : key_(key), flags_(flags) {}

private:
    std::string key_;
    FieldFlags flags_;
};

namespace detail {

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;

// Finds a key's slot in a field list. Objects nearly always list their keys in the declared
// order, so the slot after the previous hit is tried first; the hash table serves the rest
// (ordered_json's own find is a linear scan).
class RecordKeyIndex {
public:
    RecordKeyIndex() = default;
    // Throws std::logic_error on a duplicate key or more than 64 required keys.
    RecordKeyIndex(const std::vector<std::string_view>& keys, const std::vector<bool>& required);

    int find(std::string_view key, std::size_t hint) const {
        if (hint < keys_.size() && keys_[hint] == key) {
            return int(hint);
        }
        return findSlow(key);
    }
    std::uint64_t requiredBit(int slot) const { return requiredBits_[std::size_t(slot)]; }
    void checkRequired(std::uint64_t seen, const JsonPath& path) const {
        if ((seen & requiredMask_) != requiredMask_) {
            failMissing(seen, path);
        }
    }

private:
    int findSlow(std::string_view key) const;
    [[noreturn]] void failMissing(std::uint64_t seen, const JsonPath& path) const;

    std::vector<std::string_view> keys_;
    std::vector<std::uint64_t> requiredBits_;
    std::uint64_t requiredMask_ = 0;
    std::unordered_map<std::string_view, int> slots_;
};

// Records nest only as deep as the document does; this stops a hostile document from
// exhausting the stack through a self-referencing record.
inline constexpr int kMaxRecordDepth = 512;
[[noreturn]] void failTooDeep(const JsonPath& path);

}  // namespace detail

template <class R, class M>
class MemberField final : public RecordField<R> {
public:
    MemberField(std::string_view key, M R::*member, FieldFlags flags)
        : RecordField<R>(key, flags), member_(member) {}

    void read(const Json& value, R& record, const JsonPath& path) const override {
        if constexpr (!detail::isOptional<M>) {
            if (value.is_null()) {
                if (this->flags().has(Required)) {
                    path.fail(QStringLiteral("must not be null"));
                }
                return;
            }
        }
        JsonCodec<M>::read(value, record.*member_, path);
    }
    Json write(const R& record) const override { return JsonCodec<M>::write(record.*member_); }

private:
    M R::*member_;
};

// A handwritten rule for one key. ReadFn: void(const Json& value, R&, const JsonPath&) or
// void(const Json& value, R&), called whenever the key is present (null included).
// WriteFn: Json(const R&).
template <class R, class ReadFn, class WriteFn>
class CustomField final : public RecordField<R> {
public:
    CustomField(std::string_view key, ReadFn read, WriteFn write, FieldFlags flags)
        : RecordField<R>(key, flags), read_(std::move(read)), write_(std::move(write)) {}

    void read(const Json& value, R& record, const JsonPath& path) const override {
        if constexpr (std::is_invocable_v<const ReadFn&, const Json&, R&, const JsonPath&>) {
            read_(value, record, path);
        } else {
            read_(value, record);
        }
    }
    Json write(const R& record) const override { return Json(write_(record)); }

private:
    ReadFn read_;
    WriteFn write_;
};

template <class F, class R>
concept RecordFieldOf = std::derived_from<std::remove_cvref_t<F>, RecordField<R>>;

template <class R>
class RecordSchema {
public:
    template <RecordFieldOf<R>... Fields>
    explicit RecordSchema(Fields&&... fields) {
        fields_.reserve(sizeof...(Fields));
        (fields_.push_back(std::make_unique<std::remove_cvref_t<Fields>>(std::forward<Fields>(fields))), ...);
        std::vector<std::string_view> keys;
        std::vector<bool> required;
        for (const auto& f : fields_) {
            keys.emplace_back(f->key());
            required.push_back(f->flags().has(Required));
        }
        index_ = detail::RecordKeyIndex(keys, required);
    }
    RecordSchema(const RecordSchema&) = delete;
    RecordSchema& operator=(const RecordSchema&) = delete;

    std::size_t size() const noexcept { return fields_.size(); }
    const RecordField<R>& at(std::size_t i) const { return *fields_.at(i); }

    // Reads `json` into `out`, which holds the defaults (a freshly constructed record).
    void read(const Json& json, R& out, const JsonPath& path) const {
        if (!json.is_object()) {
            path.failType("an object", json);
        }
        if (path.depth() > detail::kMaxRecordDepth) {
            detail::failTooDeep(path);
        }
        std::uint64_t seen = 0;
        std::size_t next = 0;
        for (const auto& [key, value] : *json.get_ptr<const Json::object_t*>()) {
            const int slot = index_.find(key, next);
            if (slot < 0) {
                continue;
            }
            next = std::size_t(slot) + 1;
            const RecordField<R>& f = *fields_[std::size_t(slot)];
            const JsonPath fieldPath(path, f.key());
            f.read(value, out, fieldPath);
            seen |= index_.requiredBit(slot);
        }
        index_.checkRequired(seen, path);
    }

    Json write(const R& record) const {
        Json object = detail::newObject(fields_.size());
        for (const auto& f : fields_) {
            Json value = f->write(record);
            if (value.is_null() && f->flags().has(OmitIfNull)) {
                continue;
            }
            detail::appendMember(object, f->key(), std::move(value));
        }
        return object;
    }

private:
    std::vector<std::unique_ptr<const RecordField<R>>> fields_;
    detail::RecordKeyIndex index_;
};

// A type with `static const RecordSchema<T>& schema()`.
template <class T>
concept JsonRecord = requires {
    { T::schema() } -> std::same_as<const RecordSchema<T>&>;
};

template <JsonRecord T>
struct JsonCodec<T> {
    static void read(const Json& json, T& out, const JsonPath& path) { T::schema().read(json, out, path); }
    static Json write(const T& value) { return T::schema().write(value); }
};

// `field("id", &UserInfo::id, Required)`. For a member inherited from a base record, name the
// record: `field<CommonChatData>("node", &ChatData::node)`.
template <class R = void, class C, class M>
auto field(std::string_view key, M C::*member, FieldFlags flags = {}) {
    using Rec = std::conditional_t<std::is_void_v<R>, C, R>;
    static_assert(std::is_base_of_v<C, Rec>, "the member must belong to the record");
    static_assert(JsonConvertible<M>, "no JsonCodec for this member type; specialise JsonCodec");
    return MemberField<Rec, M>(key, static_cast<M Rec::*>(member), flags);
}

template <class R, class ReadFn, class WriteFn>
auto custom(std::string_view key, ReadFn&& read, WriteFn&& write, FieldFlags flags = {}) {
    return CustomField<R, std::decay_t<ReadFn>, std::decay_t<WriteFn>>(key, std::forward<ReadFn>(read),
                                                                       std::forward<WriteFn>(write), flags);
}

// Reads any type that has a JsonCodec: a record, a list, a scalar. Throws JsonError.
template <JsonConvertible T>
T fromJson(const Json& json) {
    T value{};
    JsonCodec<T>::read(json, value, JsonPath());
    return value;
}

// For values the sender may leave out: null gives nullopt.
template <JsonConvertible T>
std::optional<T> optionalFromJson(const Json& json) {
    if (json.is_null()) {
        return std::nullopt;
    }
    return fromJson<T>(json);
}

// For values the sender may leave out: null gives the type's default.
template <JsonConvertible T>
T fromJsonOrDefault(const Json& json) {
    return json.is_null() ? T{} : fromJson<T>(json);
}

template <JsonConvertible T>
Json toJson(const T& value) {
    return JsonCodec<T>::write(value);
}

template <JsonConvertible R>
QList<R> listFromJson(const Json& json) {
    return fromJson<QList<R>>(json);
}

template <JsonConvertible R>
Json listToJson(const QList<R>& list) {
    return JsonCodec<QList<R>>::write(list);
}

}  // namespace qd::framework
