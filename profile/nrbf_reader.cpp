/*
 * Parses the stream through a bounds-checked cursor and an explicit stack of frames, one for each
 * class or array whose slots are still being filled. A container is registered in the graph first
 * and then pushes its frame, so a nested container is completed before its owner goes on. Object
 * values are only noted during this pass, because an id may be used before its object appears;
 * they are checked against the declared types after the end record. Failures leave by exception,
 * so a caller gets a complete graph or none.
 */
#include "profile/nrbf_reader.h"

#include <cstring>
#include <unordered_set>
#include <utility>

namespace vexa::nrbf {

// Decodes each sequence into its code point and then checks the range. E2 82 AC, for example,
// starts with 2, becomes 0x82 and ends as 0x20AC, which is in range for three bytes.
bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;  // continuation byte in lead position, overlong 2-byte lead, or beyond U+10FFFF
    }
    // This test has to come before the loop below, which reads up to p[i + len - 1].
    if (n - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // The lead byte alone does not reveal every overlong form: E0 80 80 is well-formed by its bits
    // but decodes to 0, which is below 0x800.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;  // surrogates are not characters
    i += len;
  }
  return true;
}

namespace {

// Reads forward over borrowed bytes, which must outlive the cursor. Each read calls Need before it
// touches the data or moves on, so pos_ never passes the end and left() cannot wrap around.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::size_t pos() const { return pos_; }
  std::size_t left() const { return bytes_.size() - pos_; }

  // Compares with what is left instead of computing pos_ + n, which could overflow for a huge n.
  void Need(std::size_t n, const char* what) const {
    if (left() < n) Fail(std::string("stream ends inside ") + what);
  }

  [[noreturn]] void Fail(const std::string& message) const {
    throw FormatError(message + " (at byte " + std::to_string(pos_) + ")");
  }

  uint8_t U8(const char* what) {
    Need(1, what);
    return bytes_[pos_++];
  }

  // Assembles the value with the least significant byte first: 10 27 gives 0x2710, or 10000. The
  // size must not exceed 8, or the shift would be wider than the result.
  uint64_t Fixed(std::size_t size, const char* what) {
    Need(size, what);
    uint64_t v = 0;
    for (std::size_t k = 0; k < size; ++k) v |= static_cast<uint64_t>(bytes_[pos_ + k]) << (8 * k);
    pos_ += size;
    return v;
  }

  int32_t I32(const char* what) { return static_cast<int32_t>(static_cast<uint32_t>(Fixed(4, what))); }

  // A count that must not be negative and must fit what is left of the stream, each item taking at
  // least `minBytesEach` bytes.
  std::size_t Count(const char* what, std::size_t cap, std::size_t minBytesEach) {
    const int32_t n = I32(what);
    if (n < 0) Fail(std::string("negative ") + what);
    const auto count = static_cast<std::size_t>(n);
    if (count > cap) Fail(std::string(what) + " " + std::to_string(count) + " exceeds the limit " + std::to_string(cap));
    // Dividing avoids the overflow that multiplying the count could cause. With 10 bytes left and
    // 2 bytes for each item, 5 items pass and 6 fail.
    if (minBytesEach > 0 && count > left() / minBytesEach) {
      Fail(std::string(what) + " " + std::to_string(count) + " exceeds the bytes left");
    }
    return count;
  }

  // Length-prefixed UTF-8 string: a 7-bit variable-length count of at most five bytes, then the bytes.
  std::string String(const char* what, std::size_t cap) {
    uint32_t length = 0;
    // Each byte adds seven bits, lowest group first, and its top bit says that another follows: AC
    // 02 gives 0x2C + (2 << 7) = 300.
    for (int shift = 0, k = 0;; shift += 7, ++k) {
      const uint8_t b = U8(what);
      // The fifth byte is shifted by 28, so only its low three bits fit a 31-bit length. The mask
      // also covers the continuation bit, which guarantees that the loop ends here at the latest.
      if (k == 4 && (b & 0xF8) != 0) Fail(std::string("length of ") + what + " out of range");
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    // Both the limit and the bytes left are checked before the string is allocated, so a false
    // length costs no memory.
    if (length > cap) Fail(std::string(what) + " longer than the limit");
    Need(length, what);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    if (!IsValidUtf8(text)) Fail(std::string(what) + " is not valid UTF-8");
    return text;
  }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// A slot holding an object that must be checked against its declared type once every object is known.
struct PendingCheck {
  // Indexes are kept instead of pointers because the object list may reallocate before the checks
  // run.
  std::size_t holder;  // object index
  std::size_t slot;    // member or element index
};

// Progress through one container: `next` is the first slot not yet filled, and `count` equals the
// size of the object's value list. A full frame stays on the stack until ReadNextSlot finds it and
// pops it.
struct Frame {
  std::size_t objectIndex;
  std::size_t next = 0;
  std::size_t count = 0;
};

// Holds the state of a single parse. Run moves the graph out at the end, so a parser can be used
// only once.
class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, const ReaderLimits& limits) : in_(bytes), limits_(limits) {}

  NrbfReader::Result Run() {
    ReadHeader();
    bool ended = false;
    while (!ended) {
      // While a container is open, the next bytes belong to its current slot; a top-level record
      // can start only when the stack is empty.
      if (!stack_.empty()) {
        ReadNextSlot();
        continue;
      }
      const auto type = in_.U8("record type");
      switch (static_cast<RecordType>(type)) {
        case RecordType::MessageEnd:
          // The end record is accepted only here, with no container open. A stream that stops
          // without it fails at the read of the next record type.
          ended = true;
          break;
        case RecordType::BinaryLibrary:
          ReadLibrary();
          break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          ReadObjectRecord(static_cast<RecordType>(type), /*inlineValue=*/false);
          break;
        default:
          RefuseRecord(type, "at the top level");
      }
    }
    // This has to wait for the end record, since a reference may point to an object that comes
    // later in the stream.
    ResolveReferences();
    NrbfReader::Result result;
    result.consumed = in_.pos();
    result.graph = std::move(graph_);
    return result;
  }

 private:
  void ReadHeader() {
    if (in_.U8("header") != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
      in_.Fail("stream does not start with a serialization header");
    }
    graph_.rootId = in_.I32("header root id");
    // The header id is read only to move past it; its value has no effect.
    in_.I32("header id");
    const int32_t major = in_.I32("header version");
    const int32_t minor = in_.I32("header version");
    if (major != 1 || minor != 0) in_.Fail("unsupported stream version");
    // Whether an object with this id exists is not known until ResolveReferences.
    if (graph_.rootId <= 0) in_.Fail("root id is not positive");
  }

  // Gives the known but unsupported records a message of their own; `where` appears only in the
  // general message. It never returns, so callers need no break after it.
  [[noreturn]] void RefuseRecord(uint8_t type, const char* where) {
    const auto t = static_cast<RecordType>(type);
    if (t == RecordType::MethodCall || t == RecordType::MethodReturn) in_.Fail("method records are not accepted");
    if (t == RecordType::SystemClassWithMembers || t == RecordType::ClassWithMembers) {
      in_.Fail("class records without member types are not accepted");
    }
    in_.Fail("unexpected record type " + std::to_string(type) + " " + where);
  }

  void ReadLibrary() {
    const int32_t id = in_.I32("library id");
    // Zero is refused because a library id of 0 marks a system class in the metadata.
    if (id <= 0) in_.Fail("library id is not positive");
    std::string name = in_.String("library name", limits_.maxStringBytes);
    if (!graph_.libraries.emplace(id, std::move(name)).second) in_.Fail("duplicate library id " + std::to_string(id));
  }

  // Registers the object and returns its index. The push may move the whole list, so references to
  // objects taken before this call must not be used after it.
  std::size_t AddObject(Object object, bool allowNegativeId) {
    if (object.id == 0 || (object.id < 0 && !allowNegativeId)) in_.Fail("object id " + std::to_string(object.id) + " is not positive");
    if (graph_.objects.size() >= limits_.maxObjects) in_.Fail("more objects than the limit");
    // The size before the push is the index the object is about to get. Refusing duplicates here
    // keeps each id bound to one object.
    if (!graph_.indexById.emplace(object.id, graph_.objects.size()).second) {
      in_.Fail("duplicate object id " + std::to_string(object.id));
    }
    graph_.objects.push_back(std::move(object));
    return graph_.objects.size() - 1;
  }

  void ReserveValues(std::size_t count) {
    // totalValues_ never exceeds the limit, so the subtraction cannot wrap, whereas adding the
    // count first could overflow.
    if (count > limits_.maxTotalValues - totalValues_) in_.Fail("more values than the limit");
    totalValues_ += count;
  }

  void PushFrame(std::size_t objectIndex, std::size_t count) {
    // The resize leaves each slot Null, which is why null records later only need to advance the
    // frame.
    graph_.objects[objectIndex].values.resize(count);
    // An empty class or array is complete already and gets no frame.
    if (count > 0) stack_.push_back(Frame{objectIndex, 0, count});
  }

  // Reads what follows a type code: a primitive code, a class name, or a class name with its
  // library. String, Object, ObjectArray and StringArray have nothing more to read.
  MemberType ReadAdditionalInfo(BinaryType type) {
    MemberType t;
    t.binaryType = type;
    switch (type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: {
        const uint8_t p = in_.U8("primitive type");
        if (!IsValuePrimitive(p)) in_.Fail("unknown primitive type " + std::to_string(p));
        t.primitive = static_cast<PrimitiveType>(p);
        break;
      }
      case BinaryType::SystemClass:
        t.className = in_.String("class name", limits_.maxStringBytes);
        break;
      case BinaryType::Class:
        t.className = in_.String("class name", limits_.maxStringBytes);
        t.libraryId = in_.I32("library id");
        // A library must therefore be declared before the first type that names it.
        if (!graph_.libraries.count(t.libraryId)) in_.Fail("class names an undeclared library");
        break;
      default:
        break;
    }
    return t;
  }

  BinaryType ReadBinaryType() {
    const uint8_t b = in_.U8("member type");
    if (b > static_cast<uint8_t>(BinaryType::PrimitiveArray)) in_.Fail("unknown member type " + std::to_string(b));
    return static_cast<BinaryType>(b);
  }

  // Reads the record of a class, array or string and registers it; returns its id.
  int32_t ReadObjectRecord(RecordType type, bool inlineValue) {
    // Strings are finished at once and arrays go through FinishArray; only class records leave the
    // switch and reach the shared steps at the end.
    Object object;
    switch (type) {
      case RecordType::BinaryObjectString: {
        object.kind = Object::Kind::String;
        object.id = in_.I32("string id");
        object.text = in_.String("string", limits_.maxStringBytes);
        AddObject(std::move(object), false);
        // `object` has been moved from by now, so the id is taken from the stored copy.
        return graph_.objects.back().id;
      }
      case RecordType::ClassWithId: {
        object.kind = Object::Kind::Class;
        object.id = in_.I32("object id");
        const int32_t metadataId = in_.I32("metadata id");
        // The metadata id is the object id of an earlier record that spelled out the class shape.
        // Ids of ClassWithId records are not entered in metadata_, so they cannot serve as the
        // source of a shape.
        auto it = metadata_.find(metadataId);
        if (it == metadata_.end()) in_.Fail("class refers to unknown metadata " + std::to_string(metadataId));
        object.metadata = it->second;
        break;
      }
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        object.kind = Object::Kind::Class;
        auto meta = std::make_shared<ClassMetadata>();
        object.id = in_.I32("object id");
        meta->name = in_.String("class name", limits_.maxStringBytes);
        // Each member needs at least two bytes, one for the length of its name and one for its
        // type code.
        const std::size_t count = in_.Count("member count", limits_.maxMembers, 2);
        meta->memberNames.reserve(count);
        std::unordered_set<std::string> seen;
        for (std::size_t i = 0; i < count; ++i) {
          meta->memberNames.push_back(in_.String("member name", limits_.maxStringBytes));
          // Object::Member returns the first match, so a second member of the same name could not
          // be reached by name.
          if (!seen.insert(meta->memberNames.back()).second) in_.Fail("duplicate member name in " + meta->name);
        }
        std::vector<BinaryType> kinds(count);
        // All type codes come first and their details follow as a second run, so the two loops
        // cannot be merged. An Int32 member and a Class member are stored as 0, 4, then 8, then
        // the class name and library id.
        for (std::size_t i = 0; i < count; ++i) kinds[i] = ReadBinaryType();
        meta->memberTypes.reserve(count);
        for (std::size_t i = 0; i < count; ++i) meta->memberTypes.push_back(ReadAdditionalInfo(kinds[i]));
        // A system class has no library field and keeps libraryId 0, which Fits relies on to tell
        // the two kinds apart.
        if (type == RecordType::ClassWithMembersAndTypes) {
          meta->libraryId = in_.I32("library id");
          if (!graph_.libraries.count(meta->libraryId)) in_.Fail("class " + meta->name + " names an undeclared library");
        }
        object.metadata = meta;
        break;
      }
      case RecordType::BinaryArray: {
        object.kind = Object::Kind::Array;
        object.id = in_.I32("array id");
        const uint8_t shape = in_.U8("array shape");
        if (shape != 0) in_.Fail("only single-dimension arrays are accepted");
        if (in_.I32("array rank") != 1) in_.Fail("only single-dimension arrays are accepted");
        const std::size_t length = in_.Count("array length", limits_.maxArrayLength, 0);
        object.elementType = ReadAdditionalInfo(ReadBinaryType());
        return FinishArray(std::move(object), length, inlineValue);
      }
      case RecordType::ArraySinglePrimitive: {
        object.kind = Object::Kind::Array;
        object.id = in_.I32("array id");
        const std::size_t length = in_.Count("array length", limits_.maxArrayLength, 0);
        object.elementType = ReadAdditionalInfo(BinaryType::Primitive);
        return FinishArray(std::move(object), length, inlineValue);
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        object.kind = Object::Kind::Array;
        object.id = in_.I32("array id");
        const std::size_t length = in_.Count("array length", limits_.maxArrayLength, 0);
        // These records carry no element type; the record type itself implies it.
        object.elementType.binaryType =
            type == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
        return FinishArray(std::move(object), length, inlineValue);
      }
      default:
        RefuseRecord(static_cast<uint8_t>(type), "here");
    }
    // Class records: value-type members written in place may carry negative ids; they are never
    // the target of a reference.
    const std::size_t count = object.metadata->memberTypes.size();
    // Saved now because `object` is moved into the graph below.
    const int32_t id = object.id;
    // The shape is stored before any member is read, so an object nested in this one can already
    // refer to it.
    if (type != RecordType::ClassWithId) metadata_.emplace(object.id, object.metadata);
    // A ClassWithId record is only a few bytes long but may stand for thousands of members, so the
    // total is checked before PushFrame allocates the slots.
    ReserveValues(count);
    const std::size_t index = AddObject(std::move(object), inlineValue);
    PushFrame(index, count);
    return id;
  }

  // Checks the length, registers the array and opens its frame; the elements are read later by
  // ReadNextSlot. An Int32 array of length 100 needs 400 bytes left at this point, while Char and
  // Decimal have size 0 and skip that test.
  int32_t FinishArray(Object object, std::size_t length, bool /*inlineValue*/) {
    const std::size_t size = object.elementType.binaryType == BinaryType::Primitive
                                 ? PrimitiveSize(object.elementType.primitive)
                                 : 0;
    // Fixed-size elements must all be in the stream already; others take at least one byte each
    // except runs of nulls, which the array length cap bounds.
    if (size > 0 && length > in_.left() / size) in_.Fail("array length exceeds the bytes left");
    ReserveValues(length);
    const int32_t id = object.id;
    const std::size_t index = AddObject(std::move(object), false);
    PushFrame(index, length);
    return id;
  }

  PrimitiveValue ReadPrimitive(PrimitiveType type) {
    PrimitiveValue v;
    v.type = type;
    switch (type) {
      case PrimitiveType::Boolean: {
        const uint8_t b = in_.U8("boolean");
        if (b > 1) in_.Fail("boolean value " + std::to_string(b) + " is neither 0 nor 1");
        v.bits = b;
        break;
      }
      case PrimitiveType::Char: {
        const uint8_t lead = in_.U8("char");
        // A char has no length prefix, so its first byte decides the length. A stray continuation
        // byte is taken as the start of two bytes and is then refused by the UTF-8 check.
        std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        std::string text(1, static_cast<char>(lead));
        in_.Need(len - 1, "char");
        for (std::size_t k = 1; k < len; ++k) text.push_back(static_cast<char>(in_.U8("char")));
        if (!IsValidUtf8(text)) in_.Fail("char is not valid UTF-8");
        v.text = std::move(text);
        break;
      }
      case PrimitiveType::Decimal:
        // The digits are kept as text and are not checked to form a number.
        v.text = in_.String("decimal", 64);
        break;
      case PrimitiveType::SByte:
        // The casts go through the signed type to extend the sign: byte FF becomes -1 and sets all
        // 64 bits.
        v.bits = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(in_.U8("sbyte"))));
        break;
      case PrimitiveType::Int16:
        v.bits = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(in_.Fixed(2, "int16"))));
        break;
      case PrimitiveType::Int32:
        v.bits = static_cast<uint64_t>(static_cast<int64_t>(in_.I32("int32")));
        break;
      // Unsigned, floating-point and 8-byte values are stored as read, with the upper bits zero
      // for the shorter ones.
      default: {
        const std::size_t size = PrimitiveSize(type);
        if (size == 0) in_.Fail("unknown primitive type");
        v.bits = in_.Fixed(size, "primitive value");
      }
    }
    return v;
  }

  void ReadNextSlot() {
    Frame& frame = stack_.back();
    // Closing a full frame takes a turn of its own and reads no bytes; Run then carries on with
    // the owner below it.
    if (frame.next == frame.count) {
      stack_.pop_back();
      return;
    }
    const std::size_t holder = frame.objectIndex;
    const std::size_t slot = frame.next;
    const Object& owner = graph_.objects[holder];
    const bool isArray = owner.kind == Object::Kind::Array;
    // Only the kind is kept: nested records may grow the object list and move `owner`.
    const MemberType& declaredType = isArray ? owner.elementType : owner.metadata->memberTypes[slot];
    const BinaryType declared = declaredType.binaryType;
    const PrimitiveType primitive = declaredType.primitive;

    // A slot declared as primitive holds the bare value without a record type byte, so this must
    // be decided before the next byte is read.
    if (declared == BinaryType::Primitive) {
      graph_.objects[holder].values[slot] = Value{Value::Kind::Primitive, ReadPrimitive(primitive), 0};
      ++stack_.back().next;
      return;
    }

    uint8_t type = in_.U8("record type");
    // Library records may stand in front of the value they are needed for; they fill no slot.
    while (static_cast<RecordType>(type) == RecordType::BinaryLibrary) {
      ReadLibrary();
      type = in_.U8("record type");
    }
    // Reading a nested record may grow the stack and the object list: work by index from here on.
    switch (static_cast<RecordType>(type)) {
      case RecordType::ObjectNull:
        ++stack_.back().next;
        return;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        if (!isArray) in_.Fail("a run of nulls outside an array");
        const std::size_t run = static_cast<RecordType>(type) == RecordType::ObjectNullMultiple256
                                    ? in_.U8("null count")
                                    : in_.Count("null count", limits_.maxArrayLength, 0);
        // In an array of 10 with 4 slots filled, a run may cover at most 6. `frame` is still valid
        // here because nothing has been pushed since it was taken.
        if (run == 0 || run > frame.count - frame.next) in_.Fail("run of nulls does not fit the array");
        frame.next += run;
        return;
      }
      case RecordType::MemberReference: {
        const int32_t id = in_.I32("reference id");
        if (id <= 0) in_.Fail("reference id is not positive");
        SetObjectSlot(holder, slot, id);
        return;
      }
      case RecordType::MemberPrimitiveTyped: {
        // The value brings its own type code, which only a slot declared as Object leaves open.
        if (declared != BinaryType::Object) in_.Fail("a primitive value where an object is declared");
        const uint8_t p = in_.U8("primitive type");
        if (!IsValuePrimitive(p)) in_.Fail("unknown primitive type " + std::to_string(p));
        graph_.objects[holder].values[slot] = Value{Value::Kind::Primitive, ReadPrimitive(static_cast<PrimitiveType>(p)), 0};
        ++stack_.back().next;
        return;
      }
      case RecordType::BinaryObjectString:
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        // Advance the owner before the nested record pushes its own frame.
        ++stack_.back().next;
        // This returns once the nested object is registered; its own slots are filled on later
        // turns. The owner is then reached by index, since the list may have moved.
        const int32_t id = ReadObjectRecord(static_cast<RecordType>(type), /*inlineValue=*/true);
        graph_.objects[holder].values[slot] = Value{Value::Kind::Object, {}, id};
        checks_.push_back(PendingCheck{holder, slot});
        return;
      }
      default:
        RefuseRecord(type, "as a value");
    }
  }

  // Suits references only, because it advances the top frame, which must still be the owner's.
  // After a nested record the top may be the new object's frame.
  void SetObjectSlot(std::size_t holder, std::size_t slot, int32_t id) {
    graph_.objects[holder].values[slot] = Value{Value::Kind::Object, {}, id};
    checks_.push_back(PendingCheck{holder, slot});
    ++stack_.back().next;
  }

  // Decides whether an object may stand in a slot of the declared type. Arrays can also be
  // declared by name: a SystemClass slot named "System.Int32[]" accepts an array whose elements
  // are Int32 primitives.
  bool Fits(const MemberType& declared, const Object& target) const {
    const bool isClass = target.kind == Object::Kind::Class;
    const bool isArray = target.kind == Object::Kind::Array;
    switch (declared.binaryType) {
      case BinaryType::Object:
        return true;
      case BinaryType::String:
        return target.kind == Object::Kind::String;
      case BinaryType::SystemClass:
        if (isClass) return target.metadata->libraryId == 0 && target.metadata->name == declared.className;
        return isArray && ArrayTypeName(target.elementType) == declared.className;
      case BinaryType::Class:
        if (isClass) {
          // Libraries are compared by name, so two ids declared with the same library name count
          // as the same library.
          return target.metadata->libraryId != 0 && target.metadata->name == declared.className &&
                 graph_.LibraryName(target.metadata->libraryId) == graph_.LibraryName(declared.libraryId);
        }
        return isArray && ArrayTypeName(target.elementType) == declared.className;
      case BinaryType::ObjectArray:
        return isArray && target.elementType.binaryType == BinaryType::Object;
      case BinaryType::StringArray:
        return isArray && target.elementType.binaryType == BinaryType::String;
      case BinaryType::PrimitiveArray:
        return isArray && target.elementType.binaryType == BinaryType::Primitive &&
               target.elementType.primitive == declared.primitive;
      // Primitive slots are filled directly and never enter checks_.
      case BinaryType::Primitive:
        return false;
    }
    return false;
  }

  // Checks the root and then each noted slot, whether it was filled by a reference or by a nested
  // record. The errors name the object id and no byte position, since the cursor already stands at
  // the end.
  void ResolveReferences() {
    if (!graph_.Find(graph_.rootId)) throw FormatError("root object " + std::to_string(graph_.rootId) + " is missing");
    for (const PendingCheck& check : checks_) {
      const Object& holder = graph_.objects[check.holder];
      const Value& v = holder.values[check.slot];
      const MemberType& declared =
          holder.kind == Object::Kind::Array ? holder.elementType : holder.metadata->memberTypes[check.slot];
      const Object* target = graph_.Find(v.objectId);
      if (!target) throw FormatError("dangling reference to object " + std::to_string(v.objectId));
      if (!Fits(declared, *target)) {
        throw FormatError("object " + std::to_string(v.objectId) + " does not have the declared type of the member that refers to it");
      }
    }
  }

  Cursor in_;
  // Refers to the caller's limits, which must outlive the parser; Read keeps to this by finishing
  // the parse within one expression.
  const ReaderLimits& limits_;
  Graph graph_;
  std::vector<Frame> stack_;
  std::vector<PendingCheck> checks_;
  // Keyed by the object id of the record that declared the shape; instances share the entry.
  std::unordered_map<int32_t, std::shared_ptr<const ClassMetadata>> metadata_;
  std::size_t totalValues_ = 0;
};

}  // namespace

NrbfReader::Result NrbfReader::Read(std::span<const uint8_t> bytes, const ReaderLimits& limits) {
  return Parser(bytes, limits).Run();
}

}  // namespace vexa::nrbf
