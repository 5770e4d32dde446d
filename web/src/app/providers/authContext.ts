import { createContext, useContext } from 'react';

/** Whether the first sign-in state is known (or 2000 ms have passed). */
export interface AuthContextValue {
  isInitialized: boolean;
}

export const AuthContext = createContext<AuthContextValue>({ isInitialized: false });

export function useAuthContext(): AuthContextValue {
  return useContext(AuthContext);
}
