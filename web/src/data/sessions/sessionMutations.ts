/** The session operations for the signed-in user, with their pending flags. */
import { useMutation } from '@tanstack/react-query';
import { getCloud } from '../../cloud';
import { SessionService, type SessionSong } from './sessionService';

function signedInUser(): string {
  const uid = getCloud().auth.currentUid();
  if (!uid) throw new Error('User not authenticated');
  return uid;
}

export function useSessionMutations() {
  const create = useMutation({
    mutationFn: async ({ name, song }: { name: string; song?: SessionSong | null }) =>
      SessionService.createSession(signedInUser(), name, song),
  });
  const remove = useMutation({
    mutationFn: async () => SessionService.removeSession(signedInUser()),
  });
  const setSong = useMutation({
    mutationFn: async (song: SessionSong) => SessionService.setSong(signedInUser(), song),
  });
  return {
    createSession: (name: string, song?: SessionSong | null) => create.mutateAsync({ name, song }),
    removeSession: () => remove.mutateAsync(),
    setSessionSong: (song: SessionSong) => setSong.mutateAsync(song),
    isCreating: create.isPending,
    isRemoving: remove.isPending,
    isSettingSong: setSong.isPending,
  };
}
