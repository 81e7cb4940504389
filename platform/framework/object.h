// CObject and run-time class information, so that document templates can
// create documents, frames and views from their classes alone.
#pragma once

#include "platform/framework/types.h"

class CObject;
class CArchive;

// One constant record for a class, linked to its base's record and so on up to CObject, whose base
// is null. Records are compared by address, not by name.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    CObject* (*m_pfnCreateObject)(); // null when the class is not dynamically creatable
    const CRuntimeClass* m_pBaseClass;

    // The object comes from new and is the caller's to manage; null for a class implemented with
    // IMPLEMENT_DYNAMIC alone.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    // Virtual, so that IsKindOf on a base pointer starts from the object's own class. A class that
    // leaves out the macros reports its nearest base that has them.
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
    virtual void Serialize(CArchive&) {}
    BOOL IsKindOf(const CRuntimeClass* pClass) const {
        return GetRuntimeClass()->IsDerivedFrom(pClass);
    }

protected:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// RUNTIME_CLASS(CView) becomes &CView::classCView. The name is pasted into the member's name, so
// it must be plain, without a namespace.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the class body in its public section, so members after it need their own access specifier
// if they are not to be public.
#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static const CRuntimeClass class##class_name;                                                  \
    const CRuntimeClass* GetRuntimeClass() const override {                                        \
        return &class##class_name;                                                                 \
    }

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    const CRuntimeClass class_name::class##class_name = {#class_name, nullptr,                     \
                                                         RUNTIME_CLASS(base_class_name)};

// The class must be constructible without arguments and not abstract, since the factory runs new
// on it. The constructor may be protected, as CreateObject is a member.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject() {                                                          \
        return new class_name;                                                                     \
    }                                                                                              \
    const CRuntimeClass class_name::class##class_name = {#class_name, &class_name::CreateObject,   \
                                                         RUNTIME_CLASS(base_class_name)};
