/*
 * Assignment works by double dispatch: CopyFrom hands the work to the source's AssignTo, whose
 * base version throws through the destination's AssignError. Components form an ownership tree.
 * Each joins its owner's list when constructed and leaves it when destroyed.
 */
#include "Classes.h"

#include <algorithm>

#include "SysUtils.h"

void TPersistent::AssignTo(TPersistent* Dest) const {
    Dest->AssignError(this);
}

void TPersistent::CopyFrom(const TPersistent* Source) {
    // AssignError throws, so Source is non-null at the call below.
    if (Source == nullptr)
        AssignError(nullptr);
    Source->AssignTo(this);
}

void TPersistent::AssignError(const TPersistent* Source) const {
    std::string message = "Cannot assign a ";
    message.append(Source != nullptr ? Source->ClassName() : std::string_view("nil"));
    message.append(" to a ").append(ClassName());
    throw EConvertError(std::move(message));
}

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner != nullptr)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    // Destroy owned components newest first; each one unlinks itself from FComponents.
    while (!FComponents.empty())
        delete FComponents.back();
    // The list is still alive when the owner itself is deleting this component, because members
    // are destroyed after the destructor body.
    if (FOwner != nullptr)
        std::erase(FOwner->FComponents, this);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    const auto it = std::find_if(FComponents.begin(), FComponents.end(),
                                 [name](const TComponent* c) { return c->Name() == name; });
    return it != FComponents.end() ? *it : nullptr;
}
