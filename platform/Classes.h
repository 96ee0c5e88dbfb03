// Object, persistable-object and component bases, and the change-notification type.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TObject;

/// A notification callback; receives the object that caused it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

/// Root of the class tree: a polymorphic, non-copyable object that knows its class name.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    /// Name of the most derived class, e.g. "TIpProperty".
    virtual std::string_view ClassName() const { return "TObject"; }
};

/// An object that supports assignment from another object.
/// The base assignment refuses with EConvertError "Cannot assign a <source> to a <this>".
class TPersistent : public TObject {
public:
    std::string_view ClassName() const override { return "TPersistent"; }

    /// Copies this object into Dest; the base refuses (Dest cannot take this object).
    virtual void AssignTo(TPersistent* Dest) const;
    /// Copies Source (may be null) into this object; the base asks Source to AssignTo this,
    /// and refuses a null source.
    virtual void CopyFrom(const TPersistent* Source);

protected:
    /// Raises EConvertError naming Source's class (or "nil") and this class.
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};

/// An object with an owner, a name and a tag. An owner destroys the components it owns
/// when it is destroyed; a component destroyed first leaves its owner's list.
class TComponent : public TPersistent {
public:
    /// Registers with AOwner (may be null: then nobody owns it).
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    std::string_view ClassName() const override { return "TComponent"; }

    TComponent* Owner() const noexcept { return FOwner; }
    const std::string& Name() const noexcept { return FName; }
    void SetName(std::string value) { FName = std::move(value); }
    int Tag() const noexcept { return FTag; }
    void SetTag(int value) noexcept { FTag = value; }

    /// Components this one owns, in order of creation.
    int ComponentCount() const noexcept { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const {
        return FComponents.at(static_cast<std::size_t>(index));
    }
    /// The owned component with this name, or null.
    TComponent* FindComponent(std::string_view name) const;

private:
    TComponent* FOwner = nullptr;
    std::string FName;
    int FTag = 0;
    std::vector<TComponent*> FComponents;
};
