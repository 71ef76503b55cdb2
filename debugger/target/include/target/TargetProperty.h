// A property of a command object bound to a caller's variable: a copy of the variable, a
// pointer to it, a getter and a setter. Read (object >> property) stores the getter's
// value through the pointer; write (object << property) calls the setter with the copy.
// The settings sheets and the macro commands move their values this way.
#pragma once

#include <functional>

template <class Object, class T>
struct CTargetProperty {
  CTargetProperty(T* variable, std::function<T(Object&)> get, std::function<void(Object&, T)> set)
      : m_value(*variable), m_pVariable(variable), m_get(std::move(get)), m_set(std::move(set)) {}
  T m_value;
  T* m_pVariable;
  std::function<T(Object&)> m_get;
  std::function<void(Object&, T)> m_set;  // none: the property is read only
};

template <class Object, class T>
Object& operator>>(Object& object, const CTargetProperty<Object, T>& property) {
  *property.m_pVariable = property.m_get(object);
  return object;
}

template <class Object, class T>
Object& operator<<(Object& object, const CTargetProperty<Object, T>& property) {
  if (property.m_set) property.m_set(object, property.m_value);
  return object;
}
